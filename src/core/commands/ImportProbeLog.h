// The grbl log import: a saved console log in, scan.csv in the program folder out.
#pragma once

#include <string>

#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"
#include "probing/GrblProbeLog.h"

namespace orvane {

// Reads the log at `logPath` and writes scan.csv into the program folder; a failure says
// why it could not. The status line names the results imported and the notes of the
// reading (which run of several, which work offset), which the report holds a line each.
CommandOutcome ImportGrblLog(const JobSettings& job, const std::string& logPath,
                             const GrblLogOptions& options);

}  // namespace orvane
