// Whether the program's Z zero may lie on the work's top, as the probing program assumes:
// it approaches each point at the clearance above Z zero. A program zeroed on the
// spoilboard starts cutting at the work's thickness, above that approach height, and the
// probe would travel into the work.
#pragma once

#include <optional>
#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CommandUi.h"
#include "job/JobSettings.h"

namespace orvane {

// "the first cut is at Z a, above the probe's approach height Z b" when the program
// starts cutting above the approach height; nullopt when it does not or has no cut.
std::optional<std::string> CutStartAboveApproach(const JobSettings& job,
                                                 const ProgramExtent& extent);

// False when the program starts cutting above the approach height and the operator does
// not answer Question::kWorkZero Yes; `refusal`, when given, then receives why.
bool CheckWorkZero(const JobSettings& job, const ProgramExtent& extent, CommandUi& ui,
                   std::string* refusal = nullptr);

}  // namespace orvane
