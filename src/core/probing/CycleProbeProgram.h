// The probing program for a controller with its own probe cycle: L21 and L20 around
// the walk, an "L83" probe cycle at every grid point; the controller writes scan.csv.
#pragma once

#include <string>

#include "job/JobSettings.h"
#include "probing/ProbeWalk.h"

namespace orvane {

// The program for the job's grid, `walk`, in the walk's order, the probe offset taken off
// every point; it ends back at the area's start as typed.
std::string FormatProbeProgram(const JobSettings& job, const ProbeWalk& walk);

}  // namespace orvane
