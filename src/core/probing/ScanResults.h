// scan.csv: the probe results, one "X,Y,Z" line a grid point in the order the probing
// program walks the grid, read into a probed surface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// One result line of scan.csv: X, Y and Z as the controller reported them. nullopt when
// the line lacks the first field, the second, or anything for the third, or when a field
// does not start with a number; `problem`, when given, says which.
std::optional<Point3> ParseProbeResultLine(std::string_view line, std::string* problem = nullptr);

// Why scan.csv was not read into the grid.
struct ScanResultsError {
  bool unreadable = false;  // the file could not be opened; else a result is not the grid's
  std::string reason;
};

// Reads scan.csv from the job's program folder into `surface` (its grid and height
// range), the probe offsets added and the calibration taken off. Every result must be a
// number and lie within half a grid spacing of the grid point the probing program visits
// at its line, and there must be one a grid point; otherwise `surface` is left untouched
// and the error says why (a wrong count before the first wrong line: it says more).
std::optional<ScanResultsError> ReadProbeResults(const JobSettings& job, ProbedSurface& surface);

}  // namespace orvane
