// The probe grid as the probing program walks it: the spacing of its columns and rows,
// and the grid point it probes at each step, up the even columns and down the odd ones.
// Map writes its program in this order, and Run reads scan.csv in the same order.
#pragma once

#include <cstdint>

#include "job/JobState.h"

namespace orvane {

struct GridSpacing {
  double x = 0.0;  // between neighbouring columns
  double y = 0.0;  // between neighbouring rows
};

// |end - start| / (points - 1) along each axis.
GridSpacing ProbeGridSpacing(const JobState& job);

struct WalkStep {
  int column = 0;
  int row = 0;
  double x = 0.0;  // the grid point, without the probe offset
  double y = 0.0;
};

// The grid point that step `k` (from 0) of the probing program probes, for k below
// xPoints x yPoints.
WalkStep ProbeWalkStep(const JobState& job, const GridSpacing& spacing, std::int64_t k);

struct WalkPoint {
  int column = 0;
  int row = 0;
  double x = 0.0;  // where the spindle is sent: the grid point minus the probe offset
  double y = 0.0;
};

// Step `k` (from 0) of the walk as the probing program commands it.
WalkPoint ProbeWalkPoint(const JobState& job, std::int64_t k);

}  // namespace orvane
