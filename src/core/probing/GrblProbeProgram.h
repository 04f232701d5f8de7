// The probing program for grbl 1.1: only the G-code grbl has (G38.2, G53, G90, G91, G94,
// G20/G21, M2; no L or O words, no parameters). grbl answers each probe move on the
// sender's console with "[PRB:x,y,z:1]", the seek's and the slow touch's at each point,
// then those of the first point probed again; GrblProbeLog turns a saved console log into
// scan.csv.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeWalk.h"

namespace orvane {

// Lines stay shorter than grbl's 80-character line buffer; the "(...)" comments, which
// grbl 1.1 strips before it parses a line, say what the program is and which units it
// uses.
// The program walks the job's grid, `walk`.
std::string FormatGrblProbeProgram(const JobSettings& job, const ProbeWalk& walk,
                                   const G38ProbeSetup& setup);

// The same program over the walk's steps from `first` (from 0) on, then the grid's first
// point again: a run that stopped, resumed. A line after the heading says so.
std::string FormatGrblResumedProgram(const JobSettings& job, const ProbeWalk& walk,
                                     const G38ProbeSetup& setup, std::int64_t first);

}  // namespace orvane
