// A height map and Orvane's probe grid: the map as the lines of scan.csv in the order the
// probing program walks its grid (probing/ProbeWalk.h), so that an imported map is read
// by Run as a map Orvane probed, and the surface Run read back as a map to export.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "maps/GridMap.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// The probe grid a map takes in the job, and its points as scan.csv's lines: each grid
// point where the walk visits it, with the map's height there. The job reads them with
// no probe offset and no calibration: the heights are the surface already.
struct WalkedMap {
  double xStart = 0.0;
  double yStart = 0.0;
  double xEnd = 0.0;
  double yEnd = 0.0;
  std::int32_t xPoints = 0;
  std::int32_t yPoints = 0;
  std::vector<Point3> results;  // in the walk's order
};

// nullopt, with why in `refusal`, when a point of the map was not probed (they are
// named): scan.csv holds a height for every point.
std::optional<WalkedMap> WalkMap(const GridMap& map, std::string& refusal);

// `job` with the probe grid of `walked`, no probe offset and no calibration.
JobSettings WithWalkedGrid(JobSettings job, const WalkedMap& walked);

// The surface Run read from scan.csv for `job` (probing/ScanResults.h: offsets added,
// calibration taken off) as a map on the job's grid, in `units` when they are known.
GridMap MapOfSurface(const JobSettings& job, const ProbedSurface& surface,
                     std::optional<LengthUnits> units);

}  // namespace orvane
