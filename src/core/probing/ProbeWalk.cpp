#include "probing/ProbeWalk.h"

#include <cmath>

namespace orvane {

GridSpacing ProbeGridSpacing(const JobSettings& job) {
  return {std::abs(job.xEnd - job.xStart) / static_cast<double>(job.xPoints - 1),
          std::abs(job.yEnd - job.yStart) / static_cast<double>(job.yPoints - 1)};
}

WalkStep ProbeWalkStep(const JobSettings& job, const GridSpacing& spacing, std::int64_t k) {
  const std::int64_t rows = job.yPoints;
  const auto column = static_cast<int>(k / rows);
  const auto step = static_cast<int>(k % rows);
  WalkStep point;
  point.column = column;
  // Serpentine: up the even columns, down the odd ones, so that the probe never travels
  // back across the work between columns.
  point.row = column % 2 == 0 ? step : job.yPoints - 1 - step;
  // Written in this order, the sums round as the probing program's coordinates always did.
  point.x = job.xStart + column * spacing.x;
  point.y = point.row * spacing.y + job.yStart;
  return point;
}

SpindlePoint SpindlePointOver(const JobSettings& job, double x, double y) {
  return {x - job.xOffset, y - job.yOffset};
}

bool WithinHalfSpacing(const GridSpacing& spacing, double x, double y, double gridX, double gridY) {
  return std::abs(x - gridX) <= spacing.x / 2 && std::abs(y - gridY) <= spacing.y / 2;
}

WalkPoint ProbeWalkPoint(const JobSettings& job, std::int64_t k) {
  const WalkStep step = ProbeWalkStep(job, ProbeGridSpacing(job), k);
  const SpindlePoint spindle = SpindlePointOver(job, step.x, step.y);
  return {step.column, step.row, spindle.x, spindle.y};
}

}  // namespace orvane
