// The preview's mesh of a probe grid given point by point: the grid's first and last
// points span the probe area, as Map lays out a regular grid, and the mesh is of the
// surface the split rule compensates over.
#pragma once

#include <span>

#include "job/JobSettings.h"
#include "preview/SurfaceMesh.h"
#include "surface/HeightMap.h"

namespace orvane::testing {

inline SurfaceMesh MeshOfGrid(const ProbeGrid& grid, int columns, int rows,
                              std::span<const SuspectPoint> suspects, double exaggeration,
                              SplitRule split = SplitRule::kSurface) {
  JobSettings job;
  job.xStart = grid.at(0, 0).x;
  job.yStart = grid.at(0, 0).y;
  job.xEnd = grid.at(columns - 1, 0).x;
  job.yEnd = grid.at(0, rows - 1).y;
  job.xPoints = columns;
  job.yPoints = rows;
  job.splitRule = split;
  ProbedSurface surface;
  surface.grid = grid;
  const HeightMap heights(job, surface);
  return BuildSurfaceMesh(heights, suspects, exaggeration);
}

}  // namespace orvane::testing
