// The probing program's walk over the grid: up the even columns, down the odd ones, so
// the probe never travels back across the work between columns. scan.csv comes back in
// this order.
#pragma once

#include <cmath>
#include <cstdint>

#include "job/JobState.h"

namespace orvane {

struct WalkPoint {
  int column = 0;
  int row = 0;
  double x = 0.0;  // where the spindle is sent: the grid point minus the probe offset
  double y = 0.0;
};

// Point `k` (counting from 0) of the walk over the job's grid.
inline WalkPoint ProbeWalkPoint(const JobState& job, std::int64_t k) {
  const double sx = std::abs(job.xEnd - job.xStart) / static_cast<double>(job.xPoints - 1);
  const double sy = std::abs(job.yEnd - job.yStart) / static_cast<double>(job.yPoints - 1);
  WalkPoint point;
  point.column = static_cast<int>(k / job.yPoints);
  const int step = static_cast<int>(k % job.yPoints);
  point.row = point.column % 2 == 0 ? step : job.yPoints - 1 - step;
  point.x = job.xStart + point.column * sx - job.xOffset;
  point.y = point.row * sy + job.yStart - job.yOffset;
  return point;
}

}  // namespace orvane
