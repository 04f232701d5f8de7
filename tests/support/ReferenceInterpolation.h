// The height interpolation written the plain way, visiting every candidate grid point
// on each call: the reference that the fast lookup must match bit for bit.
#pragma once

#include "support/ProbedJob.h"

namespace orvane::testing {

double InterpolateHeightByScan(const ProbedJob& job, double x, double y);

// The cell the lookup takes at (x, y): column and row of its low corner.
struct ScannedCell {
  int column = 0;
  int row = 0;
};
ScannedCell FindCellByScan(const ProbedJob& job, double x, double y);

}  // namespace orvane::testing
