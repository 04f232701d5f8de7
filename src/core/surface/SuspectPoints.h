// Probe results that a chip under the probe or electrical noise has spoilt: points that
// stand far off the plane of their neighbours, by much more than points typically do
// over the grid. A tilted or gently warped bed, or a flat bed's noise, raises none.
#pragma once

#include <vector>

#include "surface/ProbedSurface.h"
#include "surface/SurfaceFigures.h"

namespace orvane {

struct SuspectPoint {
  GridPlace place;
  double departure = 0.0;  // above the plane of its neighbours (below: negative)
};

struct SuspectCheck {
  // The median distance of a point from the plane of its neighbours over the grid.
  double typicalDeparture = 0.0;
  // A point is suspect when its distance is above both this many typical departures...
  static constexpr double kTypicalDepartures = 5.0;
  // ...and the smallest departure given to FindSuspectPoints.
  double smallestDeparture = 0.0;
  std::vector<SuspectPoint> suspects;  // by column, then row
};

// The smallest departure worth a question, in millimetres and in inches: well above a
// probe's repeatability, well below what spoils a cut.
inline constexpr double kSmallestSuspectMillimetres = 0.05;
inline constexpr double kSmallestSuspectInches = 0.002;

// Checks the `columns` x `rows` points of `grid`. A point's neighbours are the nearest
// grid points around it (the eight around, fewer at edges and corners), taking the
// next ring out where fewer than three define a plane; a point found suspect takes no
// part in its neighbours' planes, so that one bad point does not make its neighbours
// look bad. Points with a coordinate that is not finite take no part at all.
SuspectCheck FindSuspectPoints(const ProbeGrid& grid, int columns, int rows,
                               double smallestDeparture);

}  // namespace orvane
