// The probed surface's height at any X, Y: the plane through three probed corners of the
// grid cell the point falls in.
#pragma once

#include <vector>

#include "job/JobState.h"

namespace orvane {

// Lookup tables for InterpolateHeight built once from the filled probe grid. They answer
// the cell search (the last grid point, scanning columns then rows, whose X, and whose
// Y, is not above the point) by binary search instead of visiting every cell. Build a
// new map whenever the grid, the point counts or the probe area change.
class HeightMap {
 public:
  explicit HeightMap(const JobState& job);

  // Height of the surface at (x, y); a point outside the probe area takes the height at
  // the point clamped into it, each axis by itself. Only X and Y are read.
  double InterpolateHeight(double x, double y) const;

 private:
  const JobState& job_;
  // Per column i (0 .. xPoints-2): the smallest X among its candidate rows, and from
  // there on the smallest over columns i and after.
  std::vector<double> columnMinXSuffix_;
  std::vector<double> columnMinYSuffix_;
  // Per column, per row j (0 .. yPoints-2): the smallest Y over rows j and after.
  std::vector<double> rowMinYSuffix_;
};

}  // namespace orvane
