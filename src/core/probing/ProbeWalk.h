// The probe grid of a job as the probing program walks it: its area, its points along
// each axis, the spacing of its columns and rows, and at each step of the walk (up the
// even columns, down the odd ones) the grid point and where the spindle is sent for the
// probe to stand over it. Map writes its program in this order, and Run reads scan.csv
// in the same order. Worked out once from the job (or another tool's grid) and handed to
// whatever probes it, reads its results or draws it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "job/JobSettings.h"

namespace orvane {

struct GridSpacing {
  double x = 0.0;  // between neighbouring columns
  double y = 0.0;  // between neighbouring rows
};

struct WalkStep {
  int column = 0;
  int row = 0;
  double x = 0.0;  // the grid point, without the probe offset
  double y = 0.0;
};

struct WalkPoint {
  int column = 0;
  int row = 0;
  double x = 0.0;  // where the spindle is sent: the grid point minus the probe offset
  double y = 0.0;
};

// Where the spindle is sent for the probe to stand over a point.
struct SpindlePoint {
  double x = 0.0;
  double y = 0.0;
};

// The probe's position relative to the spindle.
struct ProbeOffset {
  double x = 0.0;
  double y = 0.0;
};

class ProbeWalk {
 public:
  // The job's probe area, point counts and probe offset.
  explicit ProbeWalk(const JobSettings& job);
  ProbeWalk(const ProbeArea& area, const GridPoints& points, const ProbeOffset& offset);

  const ProbeArea& area() const { return area_; }
  const GridPoints& points() const { return points_; }
  const ProbeOffset& offset() const { return offset_; }
  // |end - start| / (points - 1) along each axis.
  const GridSpacing& spacing() const { return spacing_; }

  // The grid point that step `k` (from 0) of the probing program probes, for k below
  // the columns times the rows.
  WalkStep Step(std::int64_t k) const;
  // Step `k` as the probing program commands it.
  WalkPoint Point(std::int64_t k) const { return walk_[static_cast<std::size_t>(k)]; }
  // Every step as the program commands it, in order: none when a count is not above 0.
  std::span<const WalkPoint> Walk() const { return walk_; }

  // Where the spindle is sent for the probe to stand over (x, y): that point minus the
  // probe offset.
  SpindlePoint SpindleOver(double x, double y) const;

  // True when (x, y) lies within half a grid spacing of the grid point (gridX, gridY)
  // along each axis: a measurement of that point, not of another grid's or another
  // job's.
  bool WithinHalfSpacing(double x, double y, double gridX, double gridY) const;

 private:
  ProbeArea area_;
  GridPoints points_;
  ProbeOffset offset_;
  GridSpacing spacing_;
  std::vector<WalkPoint> walk_;
};

}  // namespace orvane
