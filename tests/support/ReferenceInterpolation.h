// The height interpolations written the plain way, visiting every candidate grid point
// or grid line on each call: the references that the fast lookup must match bit for bit.
#pragma once

#include "support/ProbedJob.h"

namespace orvane::testing {

// The 45-degree test at the measured positions (the fixed split's surface).
double InterpolateHeightByScan(const ProbedJob& job, double x, double y);

// The cell that lookup takes at (x, y): column and row of its low corner.
struct ScannedCell {
  int column = 0;
  int row = 0;
};
ScannedCell FindCellByScan(const ProbedJob& job, double x, double y);

// Each cell cut along its diagonal, the corners at the grid points the probing program
// probes (the surface split's surface).
double InterpolateHeightOnCellDiagonals(const ProbedJob& job, double x, double y);

}  // namespace orvane::testing
