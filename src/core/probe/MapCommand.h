// Map: writes the probing program that visits every grid point in serpentine order and
// runs the controller's probe cycle there.
#pragma once

#include <string>

#include "job/CommandUi.h"
#include "job/JobState.h"
#include "text/OutputFile.h"

namespace orvane {

// False when the probe area is refused (unset, start not below end, offsets or approach
// height too large) or the operator declines the question asked when the area differs
// from the G-code extent; `refusal`, when given, receives which check refused.
bool CheckProbeArea(const JobState& job, CommandUi& ui, std::string* refusal = nullptr);

// The whole probing program for the job's grid.
std::string FormatProbeProgram(const JobState& job);

// The Map command. Returns true when the program was written. A refused area, a
// declined question or a failed write shows its message and leaves any earlier output
// as it was; an empty path text stops silently (returns false). Creates the AutoRun
// folder when the program goes there.
bool MapCommand(const JobState& job, CommandUi& ui);

}  // namespace orvane
