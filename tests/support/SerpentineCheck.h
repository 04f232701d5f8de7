// Judges the order in which a probing program probes, from the positions it probes at
// alone, without the program's own walk: what scan.csv's lines must follow.
#pragma once

#include <string>
#include <vector>

#include "job/JobSettings.h"

namespace orvane::testing {

struct ProbedAt {
  double x = 0.0;  // where the spindle was sent: the grid point less the probe offset
  double y = 0.0;
};

// Empty when `probed` is the walk over the job's grid, else what is wrong with it: it
// starts at the area's first corner, probes every grid point once (within `tolerance`
// of it), finishes each column before the next, moves one row along a column or one
// column across at the same row (never back across the work), and so ends at the last
// column's top for an odd count of columns, at its bottom for an even one.
std::string SerpentineFault(const JobSettings& job, const std::vector<ProbedAt>& probed,
                            double tolerance);

}  // namespace orvane::testing
