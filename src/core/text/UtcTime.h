// A moment as records name it: UTC, to the second, "2025-01-04T10:15:00Z" (ISO 8601),
// whatever the locale and the time zone.
#pragma once

#include <chrono>
#include <string>

namespace orvane {

std::string UtcTimestamp(std::chrono::system_clock::time_point moment);

}  // namespace orvane
