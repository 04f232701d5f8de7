// The probed surface's height at any X, Y: the plane through three probed corners of the
// grid cell the point falls in.
#pragma once

#include <vector>

#include "job/JobState.h"

namespace orvane {

// Lookup tables for InterpolateHeight built once from the filled probe grid. They answer
// the cell search (the last grid point, scanning columns then rows, whose X, and whose
// Y, is not above the point) by binary search instead of visiting every cell. Build a
// new map whenever the grid, the point counts or the probe area change; the map reads
// the job it was built from, which must outlive it.
class HeightMap {
 public:
  explicit HeightMap(const JobState& job);

  // Height of the surface at (x, y); a point outside the probe area takes the height at
  // the point clamped into it, each axis by itself. Only X and Y are read.
  double InterpolateHeight(double x, double y) const;

 private:
  const JobState& job_;
  // Candidate cells: columns 0 .. xPoints-2 and rows 0 .. yPoints-2, the last column and
  // row only serving as neighbours.
  int columns_ = 0;
  int rows_ = 0;
  // Per column i: the smallest X (and Y) among its candidate rows, taken over columns i
  // and after. A NaN grid value never matches, so it takes no part; NaN marks "none".
  std::vector<double> columnMinXSuffix_;
  std::vector<double> columnMinYSuffix_;
  // Per column, per row j: the smallest Y over rows j and after (columns_ x rows_).
  std::vector<double> rowMinYSuffix_;
};

}  // namespace orvane
