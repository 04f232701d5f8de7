// scan.csv: the probe results, one "X,Y,Z" line a grid point in the order the probing
// program walks the grid, read into a probed surface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"
#include "probing/ProbeWalk.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// One result line of scan.csv: X, Y and Z as the controller reported them. nullopt when
// the line lacks the first field, the second, or anything for the third, or when a field
// does not start with a number; `problem`, when given, says which.
std::optional<Point3> ParseProbeResultLine(std::string_view line, std::string* problem = nullptr);

// scan.csv's text cut into its lines, each as it stands with its line end: LF, CR LF or
// a CR alone (a file saved the old Mac way). A UTF-8 byte-order mark before the first line
// is a piece of its own and no line. A result line is any line but a last one without a
// line end and the blank lines that end the file.
struct ScanTextLine {
  std::string_view text;     // with its line end
  std::string_view content;  // without it
  std::int64_t number = 0;   // from 1; 0 for the byte-order mark
  bool result = false;
};
std::vector<ScanTextLine> SplitScanText(std::string_view bytes);

// Why scan.csv was not read into the grid.
struct ScanResultsError {
  bool unreadable = false;  // the file could not be opened; else a result is not the grid's
  std::string reason;
};

// Reads scan.csv at `path` into `surface` (its grid and height range), the probe offsets
// of `walk` (the job's grid) added and `calibration` taken off. Every result must be a
// number and lie within half a grid spacing of the grid point the probing program visits
// at its line, and there must be one a grid point; otherwise `surface` is left untouched
// and the error says why: the first line that is not its result and what is wrong with it,
// with the count when that is wrong too; else the count, with the first line beyond the
// grid's points when there are too many.
std::optional<ScanResultsError> ReadProbeResults(const std::string& path, const ProbeWalk& walk,
                                                 double calibration, ProbedSurface& surface);

}  // namespace orvane
