#include "probing/GrblRunChoice.h"

#include <algorithm>
#include <cstdint>

#include "text/Number.h"

namespace orvane::grbl {

std::optional<std::size_t> ChooseRun(const LogContent& content, const JobSettings& job,
                                     std::span<const WalkPoint> walk, std::string& error) {
  const std::int64_t expected = static_cast<std::int64_t>(walk.size());
  for (std::size_t k = content.runs.size(); k-- > 0;) {
    const std::vector<Report>& probes = content.runs[k].probes;
    const bool touched = std::all_of(probes.begin(), probes.end(),
                                     [](const Report& probe) { return probe.status == 1; });
    if (touched && static_cast<std::int64_t>(probes.size()) == expected) return k;
  }
  // No complete run: the last probe that did not touch says most; else the last run's count.
  for (std::size_t r = content.runs.size(); r-- > 0;) {
    const std::vector<Report>& probes = content.runs[r].probes;
    const std::size_t k = static_cast<std::size_t>(
        std::find_if(probes.begin(), probes.end(),
                     [](const Report& probe) { return probe.status != 1; }) -
        probes.begin());
    if (k == probes.size()) continue;
    const Report& probe = probes[k];
    error = "Probe ";
    AppendInteger(error, static_cast<std::int64_t>(k + 1));
    if (static_cast<std::int64_t>(k) < expected) {
      const WalkPoint& point = walk[k];
      error += " (column ";
      AppendInteger(error, point.column + 1);
      error += ", row ";
      AppendInteger(error, point.row + 1);
      error += ", at " + PointText(point.x, point.y) + ")";
    }
    error += " did not touch the work: " + probe.text + " on " + LineText(probe.line) + ".";
    return std::nullopt;
  }
  const std::vector<Report> none;
  const std::vector<Report>& probes = content.runs.empty() ? none : content.runs.back().probes;
  error = "The log holds ";
  AppendInteger(error, static_cast<std::int64_t>(probes.size()));
  error += " probe results ([PRB:...] lines); ";
  if (expected == std::int64_t{job.xPoints} * job.yPoints) {
    error += "the grid has ";
    AppendInteger(error, expected);
    error += " points (";
    AppendInteger(error, job.xPoints);
    error += " x ";
    AppendInteger(error, job.yPoints);
    error += ").";
  } else {
    error += "the program probes ";
    AppendInteger(error, expected);
    error += " points.";
  }
  return std::nullopt;
}

}  // namespace orvane::grbl
