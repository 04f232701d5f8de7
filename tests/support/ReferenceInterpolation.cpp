#include "support/ReferenceInterpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The grid's lines along one axis as the probing program probes them: start + k x
// |end - start| / (points - 1); the start alone where there is no spacing.
std::vector<double> GridLines(double start, double end, int points) {
  if (points < 2) return {start};
  const double spacing = std::abs(end - start) / static_cast<double>(points - 1);
  if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(start)) return {start};
  std::vector<double> lines;
  for (int k = 0; k < std::min(points, ProbeGrid::kMaxPoints); ++k) {
    lines.push_back(start + static_cast<double>(k) * spacing);
  }
  return lines;
}

// The cell of `c` among `lines`: the last line but the final one that `c` is not below.
int CellAmong(const std::vector<double>& lines, double c) {
  int cell = 0;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (c >= lines[k]) cell = static_cast<int>(k);
  }
  return cell;
}

double FractionAcross(const std::vector<double>& lines, int cell, double c) {
  if (lines.size() < 2) return 0.0;
  const double low = lines[static_cast<std::size_t>(cell)];
  const double width = lines[static_cast<std::size_t>(cell) + 1] - low;
  return width > 0 ? (c - low) / width : 0.0;
}

}  // namespace

double InterpolateHeightOnCellDiagonals(const ProbedJob& job, double x, double y) {
  const ProbeGrid& g = job.surface.grid;
  const double cx = std::min(job.xEnd, std::max(job.xStart, x));
  const double cy = std::min(job.yEnd, std::max(job.yStart, y));
  const std::vector<double> columns = GridLines(job.xStart, job.xEnd, job.xPoints);
  const std::vector<double> rows = GridLines(job.yStart, job.yEnd, job.yPoints);
  const int i = CellAmong(columns, cx);
  const int j = CellAmong(rows, cy);
  const double u = FractionAcross(columns, i, cx);
  const double v = FractionAcross(rows, j, cy);
  const int i1 = columns.size() < 2 ? i : i + 1;
  const int j1 = rows.size() < 2 ? j : j + 1;
  // Above the diagonal from (i, j) to (i1, j1): the triangle with the corner up the column.
  const double z1 = g.at(i, j).z;
  const double z3 = g.at(i1, j1).z;
  double z = 0.0;
  if (v > u) {
    const double z2 = g.at(i, j1).z;
    z = z1 + v * (z2 - z1) + u * (z3 - z2);
  } else {
    const double z2 = g.at(i1, j).z;
    z = z1 + u * (z2 - z1) + v * (z3 - z2);
  }
  return std::isfinite(z) ? z : z1;
}

}  // namespace orvane::testing
