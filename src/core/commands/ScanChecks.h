// What Run checks of scan.csv before it writes anything: results that do not look like
// this job's surface as measured. A calibration that does not fit the results, points
// far off their neighbours, or a scan.csv older than the probing program it should
// answer would each put every depth, or some, wrong by the same error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "commands/ProbeMapReading.h"
#include "geom/LengthUnits.h"
#include "job/JobSettings.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// What the checks found of `map` as read for Run (its surface, in the map's units, against
// the probing program the results answer, and the repeat of its first point,
// commands/RepeatCheck.h, beyond its tolerance or missing): one finding a line, empty
// when none.
std::string FindScanDoubts(const ProbeMap& map);

// The units the program at `pathText` states first; millimetres when it states none.
LengthUnits FirstStatedUnits(const std::string& pathText);

// The checks as Run makes them of `map`: nullopt when nothing was found or the operator
// accepted the results (Question::kScanDoubts); else the failed outcome that says why.
std::optional<CommandOutcome> CheckScanBeforeRun(const ProbeMap& map, CommandUi& ui);

}  // namespace orvane
