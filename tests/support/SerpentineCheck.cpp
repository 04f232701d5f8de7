#include "support/SerpentineCheck.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace orvane::testing {
namespace {

std::string Step(std::size_t k) { return "probe " + std::to_string(k) + ": "; }

}  // namespace

std::string SerpentineFault(const JobSettings& job, const std::vector<ProbedAt>& probed,
                            double tolerance) {
  const int columns = job.xPoints;
  const int rows = job.yPoints;
  if (static_cast<std::int64_t>(probed.size()) != std::int64_t{columns} * rows) {
    return std::to_string(probed.size()) + " probes for " + std::to_string(columns) + " x " +
           std::to_string(rows) + " points";
  }
  const double dx = (job.xEnd - job.xStart) / (columns - 1);
  const double dy = (job.yEnd - job.yStart) / (rows - 1);
  std::set<std::pair<int, int>> seen;
  std::pair<int, int> previous{-1, -1};
  for (std::size_t k = 0; k < probed.size(); ++k) {
    const double gridX = probed[k].x + job.xOffset;
    const double gridY = probed[k].y + job.yOffset;
    const auto column = static_cast<int>(std::lround((gridX - job.xStart) / dx));
    const auto row = static_cast<int>(std::lround((gridY - job.yStart) / dy));
    if (column < 0 || column >= columns || row < 0 || row >= rows ||
        std::abs(gridX - (job.xStart + column * dx)) > tolerance ||
        std::abs(gridY - (job.yStart + row * dy)) > tolerance) {
      return Step(k) + "X " + std::to_string(probed[k].x) + " Y " + std::to_string(probed[k].y) +
             " is no grid point";
    }
    const std::pair<int, int> at{column, row};
    if (!seen.insert(at).second) return Step(k) + "a grid point probed twice";
    if (column != static_cast<int>(k / static_cast<std::size_t>(rows))) {
      return Step(k) + "column " + std::to_string(column) + " before the last one is done";
    }
    if (k == 0 && at != std::pair{0, 0}) return Step(k) + "not at the area's first corner";
    if (k > 0) {
      const bool alongColumn = column == previous.first && std::abs(row - previous.second) == 1;
      const bool acrossRow = row == previous.second && column == previous.first + 1;
      if (!alongColumn && !acrossRow) return Step(k) + "not a neighbour of the probe before";
    }
    previous = at;
  }
  const int lastRow = columns % 2 == 1 ? rows - 1 : 0;
  if (previous != std::pair{columns - 1, lastRow}) {
    return "the last probe is at row " + std::to_string(previous.second) + ", not " +
           std::to_string(lastRow);
  }
  return {};
}

}  // namespace orvane::testing
