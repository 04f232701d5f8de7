// SETTINGS.SAV: twelve job values kept from one run to the next, one "KEY=value"
// line each, in the program directory.
#pragma once

#include <string>
#include <system_error>

#include "job/JobState.h"

namespace orvane {

std::string SettingsPath(const JobState& job);

// Reads the settings file into `job`. Keys are matched without regard to case, in any
// order; the last line for a key wins and a missing key leaves its field alone. A
// missing or unreadable file changes nothing.
void LoadSettings(JobState& job);

// Writes the twelve lines. The old file is replaced only once the new one was written
// and closed without error; returns false (leaving it, with the system's reason in
// `error` when given) otherwise.
bool SaveSettings(const JobState& job, std::error_code* error = nullptr);

// The text that SaveSettings writes.
std::string FormatSettings(const JobState& job);

}  // namespace orvane
