// The probing program for LinuxCNC: G38.2 at every point of the walk, the probed
// position written by LinuxCNC itself into scan.csv with its log commands, one "X,Y,Z"
// line per point in the walk's order, ready for Run; then the first point again, logged
// to scan-repeat.csv (G38ProbeSetup::repeatPath).
#pragma once

#include <cstddef>
#include <string>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeWalk.h"

namespace orvane {

// The longest line LinuxCNC reads, its line end included: a longer one stops the program
// with "Command too long" (rs274 takes 252 characters and a line feed, 251 and CR LF).
inline constexpr std::size_t kLinuxCncLineLimit = 253;

// Why LinuxCNC could not take `path` in its log command; empty when it can. A comment
// ends at the first ")" and may not hold a "("; and the command's line must stay within
// kLinuxCncLineLimit. The path stays whole: LinuxCNC opens a relative name in the folder
// it was started in (its configuration's), not in the program's.
std::string LogPathProblem(const std::string& path);

// "(LOGOPEN,PATH)": LinuxCNC opens PATH for the log lines that follow.
void AppendLogOpen(std::string& program, const std::string& path);

// The program walks the job's grid, `walk`.
std::string FormatLinuxCncProbeProgram(const JobSettings& job, const ProbeWalk& walk,
                                       const G38ProbeSetup& setup);

}  // namespace orvane
