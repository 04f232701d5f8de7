// Whether the probe area covers the program's cuts. Map and Run ask before they go on
// when it does not: a cut beyond the area takes the height of the area's edge, not a
// measured one. Rapids may go anywhere (they travel at the highest probed height).
#pragma once

#include <string>

#include "commands/BrowseCommand.h"
#include "job/JobSettings.h"

namespace orvane {

// True when a cut reaches more than 0.001 beyond the probe area in X or Y, or the cuts
// are not known.
bool CutsBeyondProbeArea(const JobSettings& job, const ProgramExtent& extent);

// "the cuts reach X a to b, Y c to d, beyond the probe area X e to f, Y g to h", for the
// question and for the message of a command that did not go on.
std::string DescribeCutsBeyondArea(const JobSettings& job, const ProgramExtent& extent);

}  // namespace orvane
