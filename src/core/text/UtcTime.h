// A moment as the records beside the probe map write it: ISO 8601 in UTC, to the second
// ("2025-03-01T14:05:09Z"), the same wherever and in whatever locale it was written.
#pragma once

#include <chrono>
#include <string>

namespace orvane {

std::string FormatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace orvane
