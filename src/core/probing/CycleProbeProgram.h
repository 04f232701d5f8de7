// The probing program for a controller with its own probe cycle: L21 and L20 around
// the walk, an "L83" probe cycle at every grid point; the controller writes scan.csv.
#pragma once

#include <string>

#include "job/JobSettings.h"

namespace orvane {

// The program for the job's grid, in the walk's order (ProbeWalk), the probe offset taken
// off every point; it ends back at the area's start as typed.
std::string FormatProbeProgram(const JobSettings& job);

}  // namespace orvane
