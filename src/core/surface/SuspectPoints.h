// Probe results that a chip under the probe or electrical noise has spoilt: points that
// stand far off a smooth fit of their neighbours, by much more than points typically do
// over the grid. A tilted, bowed or twisted bed, or a flat bed's noise, raises none.
#pragma once

#include <vector>

#include "surface/ProbedSurface.h"
#include "surface/SurfaceFigures.h"

namespace orvane {

struct SuspectPoint {
  GridPlace place;
  double departure = 0.0;  // above the fit of its neighbours (below: negative)
};

struct SuspectCheck {
  // The median over the grid of each point's departure from its neighbours' fit, each
  // weighed against the probe noise it carries (the departure divided by
  // sqrt(1 + gain²), the gain being the fit's NeighbourPrediction::noiseGain), with the
  // points that stand off by more than the smallest departure kept out of the fits.
  double typicalDeparture = 0.0;
  // A point is suspect when its weighed departure is above this many typical ones...
  static constexpr double kTypicalDepartures = 5.0;
  // ...and its departure above the smallest departure given to FindSuspectPoints.
  double smallestDeparture = 0.0;
  std::vector<SuspectPoint> suspects;  // by column, then row
};

// The smallest departure worth a question, in millimetres and in inches: well above a
// probe's repeatability, well below what spoils a cut.
inline constexpr double kSmallestSuspectMillimetres = 0.05;
inline constexpr double kSmallestSuspectInches = 0.002;

// Checks the `columns` x `rows` points of `grid`. A point's fit is a quadratic in X and Y
// through the nearest ring of grid points around it that fixes one (the eight around it
// inside the grid; the two rings out from an edge or a corner), else a plane through the
// nearest that fix one, never the point itself. A point found suspect takes no part in
// its neighbours' fits, so that one bad point does not make its neighbours look bad.
// Points with a coordinate that is not finite take no part at all.
SuspectCheck FindSuspectPoints(const ProbeGrid& grid, int columns, int rows,
                               double smallestDeparture);

}  // namespace orvane
