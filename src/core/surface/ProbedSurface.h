// The probe results as the program uses them: read from scan.csv for one job's grid
// (probing/ScanResults.h), then handed to the height lookup, the compensated writer and
// the preview. A value of its own, apart from the job's settings.
#pragma once

#include <cstddef>
#include <vector>

#include "geom/Point3.h"
#include "job/JobSettings.h"

namespace orvane {

// Probe results as measured positions, offsets and calibration already applied.
class ProbeGrid {
 public:
  static constexpr int kMaxPoints = kMaxGridPoints;  // along each axis

  ProbeGrid() : points_(kMaxPoints * kMaxPoints) {}

  // Point of column `xi` and row `yi`; the 200 points of one column follow one another.
  Point3& at(int xi, int yi) { return points_[Index(xi, yi)]; }
  const Point3& at(int xi, int yi) const { return points_[Index(xi, yi)]; }

  void Clear() { points_.assign(points_.size(), Point3{}); }

 private:
  static std::size_t Index(int xi, int yi) {
    return static_cast<std::size_t>(xi) * kMaxPoints + static_cast<std::size_t>(yi);
  }
  std::vector<Point3> points_;  // allocated once, never resized
};

// The measured surface: the grid of the job it was read for (its xPoints x yPoints) and
// the height range of those points.
struct ProbedSurface {
  ProbeGrid grid;
  double zMin = 0.0;  // lowest height in the grid
  double zMax = 0.0;  // highest height in the grid: rapids clear it
};

// Sets zMin and zMax over the first `columns` x `rows` points (kUnset and -kUnset when
// there are none).
void MeasureHeightRange(ProbedSurface& surface, int columns, int rows);

}  // namespace orvane
