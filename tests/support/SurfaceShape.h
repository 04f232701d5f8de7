// Probe grids for the tests of cutting moves along the surface: measured positions on or
// a little off the lattice, and uneven heights.
#pragma once

#include <algorithm>
#include <random>

#include "support/ProbedJob.h"

namespace orvane::testing {

struct SurfaceShape {
  int nx = 12;
  int ny = 8;
  double width = 55;  // the area runs from (0, 0) to (width, depth)
  double depth = 40;
  double jitter = 0;         // measured positions off the lattice by up to this part of a cell
  double heightRange = 0.5;  // heights between -heightRange and +heightRange
  unsigned seed = 1;
};

// A job probed over `surface`, its probe area the whole surface.
inline ProbedJob MakeProbedJob(const SurfaceShape& surface) {
  ProbedJob job(MakeStartJob(""));
  job.xStart = job.yStart = 0;
  job.xEnd = surface.width;
  job.yEnd = surface.depth;
  job.xPoints = surface.nx;
  job.yPoints = surface.ny;
  job.reading = Reading::kStrict;  // programs given as G0-G3 lines; tests choose the split rule
  job.splitRule = SplitRule::kFixed;
  std::mt19937 random(surface.seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double sx = surface.width / (surface.nx - 1);
  const double sy = surface.depth / (surface.ny - 1);
  job.surface.zMax = -kUnset;
  for (int i = 0; i < surface.nx; ++i) {
    for (int j = 0; j < surface.ny; ++j) {
      Point3& p = job.surface.grid.at(i, j);
      p.x = i * sx + surface.jitter * sx * unit(random);
      p.y = j * sy + surface.jitter * sy * unit(random);
      p.z = surface.heightRange * unit(random);
      job.surface.zMax = std::max(job.surface.zMax, p.z);
    }
  }
  return job;
}

}  // namespace orvane::testing
