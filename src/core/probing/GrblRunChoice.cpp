#include "probing/GrblRunChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text/Number.h"

namespace orvane::grbl {

std::size_t ResultsOfLayout(const ProbeLayout& layout, std::size_t points) {
  const auto touches = static_cast<std::size_t>(std::max(layout.touches, 1));
  return touches * (points + (layout.repeatsFirst ? 1 : 0));
}

namespace {

// Reported positions within this of each other are one place: grbl's rounding of them.
constexpr double kSamePlace = 0.0011;

// The touches a point of a run gets: its first two results at one place are a seek and a
// touch of one point; at two places, two points of one touch each. `known` when the run
// does not tell (fewer than two results, or a seek that failed at once).
int TouchesOfRun(const std::vector<Report>& probes, int known) {
  if (probes.size() < 2 || probes[0].status != 1) return std::max(known, 1);
  const bool samePlace = std::abs(probes[0].values[0] - probes[1].values[0]) < kSamePlace &&
                         std::abs(probes[0].values[1] - probes[1].values[1]) < kSamePlace;
  return samePlace ? 2 : 1;
}

}  // namespace

std::optional<ChosenRun> ChooseRun(const LogContent& content, const JobSettings& job,
                                   std::span<const WalkPoint> walk,
                                   std::span<const ProbeLayout> layouts, std::string& error) {
  const ProbeLayout preferred = layouts.empty() ? ProbeLayout{} : layouts.front();
  for (std::size_t k = content.runs.size(); k-- > 0;) {
    const std::vector<Report>& probes = content.runs[k].probes;
    const bool touched = std::all_of(probes.begin(), probes.end(),
                                     [](const Report& probe) { return probe.status == 1; });
    if (!touched) continue;
    for (const ProbeLayout& layout : layouts) {
      if (probes.size() == ResultsOfLayout(layout, walk.size())) return ChosenRun{k, layout};
    }
  }
  // No complete run: the last probe that did not touch says most; else the last run's count.
  for (std::size_t r = content.runs.size(); r-- > 0;) {
    const std::vector<Report>& probes = content.runs[r].probes;
    const std::size_t k = static_cast<std::size_t>(
        std::find_if(probes.begin(), probes.end(),
                     [](const Report& probe) { return probe.status != 1; }) -
        probes.begin());
    if (k == probes.size()) continue;
    const auto touches = static_cast<std::size_t>(TouchesOfRun(probes, preferred.touches));
    const Report& probe = probes[k];
    const std::size_t point = k / touches;
    error = "Probe ";
    AppendInteger(error, static_cast<std::int64_t>(point + 1));
    if (point < walk.size()) {
      error += " (column ";
      AppendInteger(error, walk[point].column + 1);
      error += ", row ";
      AppendInteger(error, walk[point].row + 1);
      error += ", at " + PointText(walk[point].x, walk[point].y) + ")";
    } else if (point == walk.size() && preferred.repeatsFirst && !walk.empty()) {
      error += " (the first point probed again, at " + PointText(walk[0].x, walk[0].y) + ")";
    }
    if (touches > 1) error += k % touches + 1 < touches ? ", its seek," : ", its slow touch,";
    error += " did not touch the work: " + probe.text + " on " + LineText(probe.line) + ".";
    return std::nullopt;
  }
  const std::vector<Report> none;
  const std::vector<Report>& probes = content.runs.empty() ? none : content.runs.back().probes;
  error = "The log holds ";
  AppendInteger(error, static_cast<std::int64_t>(probes.size()));
  error += " probe results ([PRB:...] lines); ";
  if (static_cast<std::int64_t>(walk.size()) == std::int64_t{job.xPoints} * job.yPoints) {
    error += "the grid has ";
    AppendInteger(error, static_cast<std::int64_t>(walk.size()));
    error += " points (";
    AppendInteger(error, job.xPoints);
    error += " x ";
    AppendInteger(error, job.yPoints);
    error += ")";
  } else {
    error += "the program probes ";
    AppendInteger(error, static_cast<std::int64_t>(walk.size()));
    error += " points";
  }
  error += ", which its probing program answers with ";
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    if (k > 0) error += k + 1 == layouts.size() ? " or " : ", ";
    AppendInteger(error, static_cast<std::int64_t>(ResultsOfLayout(layouts[k], walk.size())));
    error += " (" + LayoutText(layouts[k]) + ")";
  }
  error += ".";
  return std::nullopt;
}

}  // namespace orvane::grbl
