// Map: writes the probing program that visits every grid point in serpentine order and
// runs the controller's probe cycle there.
#pragma once

#include <string>

#include "job/CommandUi.h"
#include "job/JobState.h"
#include "text/OutputFile.h"

namespace orvane {

// False when the probe area is refused (unset, or start not below end) or the operator
// declines the question asked when the area differs from the G-code extent.
bool CheckProbeArea(const JobState& job, CommandUi& ui);

// The whole probing program for the job's grid.
std::string FormatProbeProgram(const JobState& job);

// The Map command. Returns true when the program was written. A refused area, a
// declined question or a failed write shows its message and leaves any earlier output
// as it was; an empty path text stops silently (returns false).
bool MapCommand(const JobState& job, CommandUi& ui);

}  // namespace orvane
