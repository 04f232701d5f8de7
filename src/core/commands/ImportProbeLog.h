// The grbl log import: a saved console log in, scan.csv in the program folder out.
#pragma once

#include <string>

#include "commands/CommandUi.h"
#include "job/JobState.h"
#include "surface/GrblProbeLog.h"

namespace orvane {

// Reads the log at `logPath` and writes scan.csv into the program folder. False, after
// a message, when it could not.
bool ImportGrblLog(const JobState& job, const std::string& logPath, const GrblLogOptions& options,
                   CommandUi& ui);

}  // namespace orvane
