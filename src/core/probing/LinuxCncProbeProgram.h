// The probing program for LinuxCNC: G38.2 at every point of the walk, the probed
// position written by LinuxCNC itself into scan.csv with its log commands, one "X,Y,Z"
// line per point in the walk's order, ready for Run.
#pragma once

#include <string>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"

namespace orvane {

// False when LinuxCNC could not take `path` in a log command: a comment ends at the first
// ")" and may not hold a "(".
bool IsLoggablePath(const std::string& path);

std::string FormatLinuxCncProbeProgram(const JobSettings& job, const G38ProbeSetup& setup);

}  // namespace orvane
