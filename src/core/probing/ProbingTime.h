// How long a G38.2 probing program keeps the machine busy, told before it runs: its moves'
// distances over their feeds, the rapids at the job's rapid rate. The surface is taken
// at Z 0, where the probing program expects the work's top; acceleration, and the
// overtravel of each probe move, are left out.
#pragma once

#include <span>
#include <string>

#include "job/JobSettings.h"
#include "probing/ProbeWalk.h"

namespace orvane {

// The seconds of the program that probes `points` in their order at the approach height
// (from above the first of them), then the first of them again when `repeatFirst`, then
// goes back to the area's start. The job's sizes are in the program's units.
double EstimateProbingSeconds(const JobSettings& job, std::span<const WalkPoint> points,
                              bool repeatFirst);

// The same for the whole grid, `walk`; 0 for a grid of fewer than 2 points along an axis.
double EstimateGridProbingSeconds(const JobSettings& job, const ProbeWalk& walk, bool repeatFirst);

// "about 12 min 30 s", "about 45 s", "about 1 h 05 min".
std::string ProbingTimeText(double seconds);

}  // namespace orvane
