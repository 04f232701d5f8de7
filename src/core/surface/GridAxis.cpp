#include "surface/GridAxis.h"

#include <algorithm>
#include <cmath>

#include "surface/ProbedSurface.h"

namespace orvane {

GridAxis::GridAxis(double start, double end, int points) : start_(start) {
  if (points < 2) return;
  spacing_ = std::abs(end - start) / static_cast<double>(points - 1);
  // Lines beyond the grid's 200 would read past it; an axis without a finite spacing has
  // no cells to cut it into, and every line at its start.
  if (spacing_ > 0 && std::isfinite(spacing_) && std::isfinite(start)) {
    cells_ = std::min(points, ProbeGrid::kMaxPoints) - 1;
  } else {
    spacing_ = 0.0;
  }
}

}  // namespace orvane
