// Which run of the probing program in a grbl console log the results come from.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "job/JobSettings.h"
#include "probing/GrblProbeLog.h"
#include "probing/GrblReports.h"
#include "probing/ProbeWalk.h"

namespace orvane::grbl {

struct ChosenRun {
  std::size_t index = 0;  // into LogContent::runs
  ProbeLayout layout;     // how that run probed
};

// The run the results come from: the last complete one (every probe touched, as many
// results as a program of one of `layouts` gives over `walk`: its touches at each point,
// and those of the first point again). nullopt, with the reason of the last run, when
// there is none; a probe that did not touch is named by its point as the first of
// `layouts` walks it.
std::optional<ChosenRun> ChooseRun(const LogContent& content, const JobSettings& job,
                                   std::span<const WalkPoint> walk,
                                   std::span<const ProbeLayout> layouts, std::string& error);

// The results a run of a program of `layout` over `points` points gives.
std::size_t ResultsOfLayout(const ProbeLayout& layout, std::size_t points);

}  // namespace orvane::grbl
