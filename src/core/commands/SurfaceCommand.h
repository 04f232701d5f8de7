// Surface: what the probe results in scan.csv say about the work surface, in numbers and,
// when asked, as a picture, before a program is cut over it.
#pragma once

#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"

namespace orvane {

// The Surface command: reads scan.csv for the job by its record (see ReadProbeMap; its
// refusal is Run's), and succeeds with the figures in the report. The record's units set
// the suspect threshold and the picture's legend; without them `program`, when given (the
// scanned program, whose extent the picture outlines), or else the units setting.
// `svgPath`, when not empty, names the picture written there.
CommandOutcome SurfaceCommand(const JobSettings& job, const ProgramScan* program,
                              const std::string& svgPath);

}  // namespace orvane
