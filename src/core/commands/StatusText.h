// The one line that tells the operator what the last command did: which file it wrote
// or read, how much, how long it took. No command shows a message on success; this line
// is where the dialog and the command line say it instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gcode/ProgramUnits.h"
#include "geom/Point3.h"

namespace orvane {

// A count with its thousands grouped by commas: 23069 -> "23,069".
std::string FormatCount(std::uint64_t count);

// A coordinate as short as it can be said, to four decimals: 60 -> "60", 12.5 -> "12.5".
std::string FormatShortNumber(double value);

// `path` relative to the program folder when it lies inside it, else as it is.
std::string ShownPath(const std::string& programDir, const std::string& path);

// "Scanned lid.nc: 37 lines, extent X 0–60 Y 0–40", with the units the program states.
std::string ScanStatus(std::string_view fileName, std::uint64_t lines, const Point3& min,
                       const Point3& max, ProgramUnits units);

// "Wrote AutoRun/lid_RUN.nc: 23,069 lines, 1.2 s", and the moves copied as written.
std::string RunStatus(std::string_view shownPath, std::uint64_t lines, double seconds,
                      std::uint64_t uncompensatedMoves);

// "Wrote AutoRun/lid_MAP.nc: 16 probe points".
std::string MapStatus(std::string_view shownPath, std::int64_t points);

std::string ScanCancelledStatus(std::string_view fileName);
std::string RunCancelledStatus();

}  // namespace orvane
