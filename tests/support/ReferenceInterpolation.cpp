#include "support/ReferenceInterpolation.h"

#include <algorithm>
#include <cmath>

namespace orvane::testing {

ScannedCell FindCellByScan(const ProbedJob& job, double x, double y) {
  const ProbeGrid& g = job.surface.grid;
  double cx = std::min(job.xEnd, std::max(job.xStart, x));
  double cy = std::min(job.yEnd, std::max(job.yStart, y));

  // Every candidate point, the last match winning; the last column and row only serve
  // as neighbours (and never reach past the grid).
  int lastColumn = std::min(job.xPoints - 2, ProbeGrid::kMaxPoints - 2);
  int lastRow = std::min(job.yPoints - 2, ProbeGrid::kMaxPoints - 2);
  ScannedCell cell;
  for (int i = 0; i <= lastColumn; ++i) {
    for (int j = 0; j <= lastRow; ++j) {
      if (cx >= g.at(i, j).x) cell.column = i;
      if (cy >= g.at(i, j).y) cell.row = j;
    }
  }
  return cell;
}

double InterpolateHeightByScan(const ProbedJob& job, double x, double y) {
  const ProbeGrid& g = job.surface.grid;
  double cx = std::min(job.xEnd, std::max(job.xStart, x));
  double cy = std::min(job.yEnd, std::max(job.yStart, y));
  const auto [xs, ys] = FindCellByScan(job, x, y);

  const Point3& p1 = g.at(xs, ys);
  double dx = cx - p1.x;
  double dy = cy - p1.y;
  float theta = static_cast<float>(std::atan2(dy, dx));
  if (theta < 0) theta = static_cast<float>(static_cast<double>(theta) + 6.283180236816406);
  float deg = theta / 3.14159f * 180.0f;
  const Point3& p2 = static_cast<double>(deg) >= 45.0 ? g.at(xs, ys + 1) : g.at(xs + 1, ys);
  const Point3& p3 = g.at(xs + 1, ys + 1);

  double a1 = cx - p1.x, b1 = cy - p1.y, z1 = p1.z;
  double a2 = cx - p2.x, b2 = cy - p2.y, z2 = p2.z;
  double a3 = cx - p3.x, b3 = cy - p3.y, z3 = p3.z;
  double n =
      a3 * z1 * b2 + a1 * z2 * b3 + a2 * z3 * b1 - a1 * z3 * b2 - a3 * z2 * b1 - a2 * z1 * b3;
  double d = a3 * b2 + a1 * b3 + a2 * b1 - a1 * b2 - a3 * b1 - a2 * b3;
  if (d == 0.0) return z1;
  double result = n / d;
  return std::isfinite(result) ? result : z1;
}

}  // namespace orvane::testing
