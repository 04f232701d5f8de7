// Surface: what the probe results in scan.csv say about the work surface, in numbers and,
// when asked, as a picture, before a program is cut over it.
#pragma once

#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"

namespace orvane {

// The Surface command: reads scan.csv for the job (see ReadProbeResults; its
// refusal is Run's), and succeeds with the figures in the report. `program`, when given,
// is the scanned program whose units set the suspect threshold and the picture's legend
// and whose extent the picture outlines; without one the units setting stands for them.
// `svgPath`, when not empty, names the picture written there.
CommandOutcome SurfaceCommand(const JobSettings& job, const ProgramScan* program,
                              const std::string& svgPath);

}  // namespace orvane
