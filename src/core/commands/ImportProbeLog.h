// The grbl log import: a saved console log in, scan.csv in the program folder out.
#pragma once

#include <chrono>
#include <string>

#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"
#include "probing/GrblProbeLog.h"

namespace orvane {

// Reads the log at `logPath` and writes scan.csv into the program folder; a failure says
// why it could not. The map's record (scan.rec) gives the probing program's units and must
// be of this job (see ReadMapRecordFor); what the log showed (the run, the work offset,
// grbl's report units, `now`) joins it. The status line names the results imported and
// their units, and the notes of the reading (which run of several, which work offset,
// the units), which the report holds a line each.
CommandOutcome ImportGrblLog(
    const JobSettings& job, const std::string& logPath, const GrblLogOptions& options,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace orvane
