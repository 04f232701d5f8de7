#include "maps/MapWalk.h"

#include <cmath>

#include "probing/ProbeWalk.h"

namespace orvane {

std::optional<WalkedMap> WalkMap(const GridMap& map, std::string& refusal) {
  const std::string unprobed = DescribeUnprobed(map);
  if (!unprobed.empty()) {
    refusal = "scan.csv holds a height for every point of the grid: " + unprobed;
    return std::nullopt;
  }
  WalkedMap walked;
  walked.xStart = map.x.first;
  walked.xEnd = map.x.last;
  walked.xPoints = map.x.count;
  walked.yStart = map.y.first;
  walked.yEnd = map.y.last;
  walked.yPoints = map.y.count;
  // Read with no probe offset: the heights are the surface already.
  const ProbeWalk walk({walked.xStart, walked.yStart, walked.xEnd, walked.yEnd},
                       {walked.xPoints, walked.yPoints}, {});
  const std::int64_t count = std::int64_t{walked.xPoints} * walked.yPoints;
  walked.results.reserve(static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkStep step = walk.Step(k);
    walked.results.push_back({step.x, step.y, *map.at(step.column, step.row)});
  }
  return walked;
}

JobSettings WithWalkedGrid(JobSettings job, const WalkedMap& walked) {
  job.xStart = walked.xStart;
  job.yStart = walked.yStart;
  job.xEnd = walked.xEnd;
  job.yEnd = walked.yEnd;
  job.xPoints = walked.xPoints;
  job.yPoints = walked.yPoints;
  job.xOffset = 0.0;
  job.yOffset = 0.0;
  job.probeCalibration = 0.0;
  return job;
}

GridMap MapOfSurface(const JobSettings& job, const ProbedSurface& surface,
                     std::optional<LengthUnits> units) {
  // The walk lays its columns from xStart on, whichever side of it xEnd lies.
  const MapAxis x{job.xStart, job.xStart + std::abs(job.xEnd - job.xStart), job.xPoints};
  const MapAxis y{job.yStart, job.yStart + std::abs(job.yEnd - job.yStart), job.yPoints};
  GridMap map = MakeGridMap(std::nullopt, x, y);
  map.units = units;
  for (int column = 0; column < job.xPoints; ++column) {
    for (int row = 0; row < job.yPoints; ++row)
      map.at(column, row) = surface.grid.at(column, row).z;
  }
  return map;
}

}  // namespace orvane
