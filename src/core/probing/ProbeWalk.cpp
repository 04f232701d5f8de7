#include "probing/ProbeWalk.h"

#include <algorithm>
#include <cmath>

namespace orvane {

ProbeWalk::ProbeWalk(const JobSettings& job)
    : ProbeWalk(AreaOf(job), GridPoints{job.xPoints, job.yPoints},
                ProbeOffset{job.xOffset, job.yOffset}) {}

ProbeWalk::ProbeWalk(const ProbeArea& area, const GridPoints& points, const ProbeOffset& offset)
    : area_(area),
      points_(points),
      offset_(offset),
      spacing_{std::abs(area.xEnd - area.xStart) / static_cast<double>(points.x - 1),
               std::abs(area.yEnd - area.yStart) / static_cast<double>(points.y - 1)} {
  const std::int64_t count = std::int64_t{std::max(points.x, 0)} * std::max(points.y, 0);
  walk_.reserve(static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkStep step = Step(k);
    const SpindlePoint spindle = SpindleOver(step.x, step.y);
    walk_.push_back({step.column, step.row, spindle.x, spindle.y});
  }
}

WalkStep ProbeWalk::Step(std::int64_t k) const {
  const std::int64_t rows = points_.y;
  const auto column = static_cast<int>(k / rows);
  const auto step = static_cast<int>(k % rows);
  WalkStep point;
  point.column = column;
  // Serpentine: up the even columns, down the odd ones, so that the probe never travels
  // back across the work between columns.
  point.row = column % 2 == 0 ? step : points_.y - 1 - step;
  // Written in this order, the sums round as the probing program's coordinates always did.
  point.x = area_.xStart + column * spacing_.x;
  point.y = point.row * spacing_.y + area_.yStart;
  return point;
}

SpindlePoint ProbeWalk::SpindleOver(double x, double y) const {
  return {x - offset_.x, y - offset_.y};
}

bool ProbeWalk::WithinHalfSpacing(double x, double y, double gridX, double gridY) const {
  return std::abs(x - gridX) <= spacing_.x / 2 && std::abs(y - gridY) <= spacing_.y / 2;
}

}  // namespace orvane
