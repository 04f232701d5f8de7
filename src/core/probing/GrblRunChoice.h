// Which run of the probing program in a grbl console log the results come from.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "job/JobSettings.h"
#include "probing/GrblReports.h"
#include "probing/ProbeWalk.h"

namespace orvane::grbl {

// The run the results come from: the last complete one (every probe touched, one a point
// of `walk`). nullopt, with the reason of the last run, when there is none.
std::optional<std::size_t> ChooseRun(const LogContent& content, const JobSettings& job,
                                     std::span<const WalkPoint> walk, std::string& error);

}  // namespace orvane::grbl
