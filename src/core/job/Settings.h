// SETTINGS.SAV: job values kept from one run to the next, one "KEY=value" line each, in
// the program directory: the twelve original lines, then the choices added since (the
// probing program's controller, depth, feed and units; the split rule; the preview's
// height map, its exaggeration and the path's colouring; the units of the probing sizes;
// the machine retract of the G38.2 programs; their seek feed, latch and single touch; the
// rapid rate of the machine-time estimate), the exact point counts
// (job/PointCountLines.h) and the version of the file's layout.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "job/JobSettings.h"

namespace orvane {

std::string SettingsPath(const JobSettings& job);

// The layout version written as "SVER=". Files without it were written before the modal
// reading and the surface split became the defaults, and hold MODL=0 and SPLT=0 whether
// the operator chose them or not (every save writes them).
inline constexpr std::int32_t kSettingsVersion = 2;

struct SettingsLoad {
  bool read = false;  // the file was there and was read
  // The file predates the version line and held the strict reading or the fixed split:
  // the safe defaults replaced them once (the next save keeps the choice from then on).
  bool readingDefaulted = false;
  bool splitDefaulted = false;
  // An exact point count (XPTS, YPTS) passed over for XSEL's or YSEL's, and why; empty
  // when the counts were taken as the file held them.
  std::string pointCountsNote;
};

// Reads the settings file into `job`. Keys are matched without regard to case, in any
// order; the last line for a key wins and a missing key leaves its field alone, but for
// the sizes' units (SUNT), which a file without them does not know. A missing or
// unreadable file changes nothing.
SettingsLoad LoadSettings(JobSettings& job);

// What the operator is told when a file from before the version line had its reading or
// split choice replaced by the safe defaults; empty when nothing was replaced.
std::string DefaultsRenewedNote(const SettingsLoad& load);

// Writes every line. The old file is replaced only once the new one was written
// and closed without error; returns false (leaving it, with the system's reason in
// `error` when given) otherwise.
bool SaveSettings(const JobSettings& job, std::error_code* error = nullptr);

// The text that SaveSettings writes.
std::string FormatSettings(const JobSettings& job);

}  // namespace orvane
