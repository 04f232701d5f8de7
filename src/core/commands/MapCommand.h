// Map: writes the probing program that visits every grid point in serpentine order and
// runs the controller's probe cycle there.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "text/OutputFile.h"

namespace orvane {

// False when the probe area is refused (unset, start not below end, offsets or approach
// height too large) or the operator declines the question asked when a cut reaches
// beyond the area; `refusal`, when given, receives which check refused.
bool CheckProbeArea(const JobSettings& job, const ProgramExtent& extent, CommandUi& ui,
                    std::string* refusal = nullptr);

// The probing depth and feed a G38.2 program needs, and the rapid rate its machine time is
// told from: finite and above 0. Empty when they are; otherwise what is wrong. (The seek
// feed and latch are judged in the program's units: probing/SeekTouch.h.)
std::string CheckG38Settings(const JobSettings& job);

// "machine time about 39 min 02 s (distances over feeds, rapids at ...)", for the status
// line and the report: `seconds` of the probing program for `job`, its sizes in `units`.
std::string MachineTimeNote(const JobSettings& job, double seconds, LengthUnits units);

// The units of a G38.2 program: the program's own G20/G21 when it states one, else the
// operator's choice. nullopt, with the reason, when neither can be trusted (the program
// unreadable or stating both). The log files are the caller's to name.
std::optional<G38ProbeSetup> MakeG38Setup(const JobSettings& job, const std::string& programPath,
                                          std::string& reason);

// The Map command: the program for the job's controller, for the G-code program that
// `pathText` names, whose scan found `extent`. Succeeds with the file written and the status line.
// A G38.2 program is refused, its reason on the failure's second line, when the probing depth or
// feed is not above 0 or its units cannot be told. A program that starts cutting above the
// probe's approach height asks whether to go on (see CheckWorkZero). A refused area, a declined
// question or a failed
// write fails with its message and leaves any earlier output as it was; an empty path text stops
// without a word. Creates the AutoRun folder when the program goes there.
// The probing sizes are taken in the probing program's units (job/ProbingSizes.h); the
// status line says how when they are not the job's own. A G38.2 program is refused when its
// seek feed or latch break the rule of probing/SeekTouch.h; the status line and the report
// tell its machine time (probing/ProbingTime.h). With the program, Map writes the
// map's record (scan.rec: the units, grid, offsets, calibration and sizes it will be
// probed with, the program and `now`), which Run reads the map by.
CommandOutcome MapCommand(
    const JobSettings& job, const ProgramExtent& extent, const std::string& pathText, CommandUi& ui,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace orvane
