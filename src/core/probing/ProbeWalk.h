// The probe grid as the probing program walks it: the spacing of its columns and rows,
// and the grid point it probes at each step, up the even columns and down the odd ones.
// Map writes its program in this order, and Run reads scan.csv in the same order.
#pragma once

#include <cstdint>

#include "job/JobSettings.h"

namespace orvane {

struct GridSpacing {
  double x = 0.0;  // between neighbouring columns
  double y = 0.0;  // between neighbouring rows
};

// |end - start| / (points - 1) along each axis.
GridSpacing ProbeGridSpacing(const JobSettings& job);

struct WalkStep {
  int column = 0;
  int row = 0;
  double x = 0.0;  // the grid point, without the probe offset
  double y = 0.0;
};

// The grid point that step `k` (from 0) of the probing program probes, for k below
// xPoints x yPoints.
WalkStep ProbeWalkStep(const JobSettings& job, const GridSpacing& spacing, std::int64_t k);

struct WalkPoint {
  int column = 0;
  int row = 0;
  double x = 0.0;  // where the spindle is sent: the grid point minus the probe offset
  double y = 0.0;
};

// Where the spindle is sent for the probe to stand over (x, y): that point minus the
// probe offset, the probe's position relative to the spindle.
struct SpindlePoint {
  double x = 0.0;
  double y = 0.0;
};
SpindlePoint SpindlePointOver(const JobSettings& job, double x, double y);

// True when (x, y) lies within half a grid spacing of the grid point (gridX, gridY) along
// each axis: a measurement of that point, not of another grid's or another job's.
bool WithinHalfSpacing(const GridSpacing& spacing, double x, double y, double gridX, double gridY);

// Step `k` (from 0) of the walk as the probing program commands it.
WalkPoint ProbeWalkPoint(const JobSettings& job, std::int64_t k);

}  // namespace orvane
