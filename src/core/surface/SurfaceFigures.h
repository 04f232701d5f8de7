// What a machinist reads off a probed surface before trusting a cut: its lowest and
// highest points, how much it tilts (to tram the bed) and how much it warps once the
// tilt is taken out.
#pragma once

#include <optional>

#include "surface/PlaneFit.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// A point of the probe grid and where it is in the grid (0-based).
struct GridPlace {
  int column = 0;
  int row = 0;
  Point3 point;
};

struct SurfaceFigures {
  int points = 0;  // the finite points the figures are made of
  GridPlace lowest;
  GridPlace highest;
  FittedPlane plane;  // the best-fit plane through all points
  // The plane's rise along X and along Y over 100 program units.
  double tiltXPer100 = 0.0;
  double tiltYPer100 = 0.0;
  // The largest distance, up or down, of a point from the plane, and that point.
  double warp = 0.0;
  GridPlace warpAt;
};

// The figures of the `columns` x `rows` points of `grid`; points with a coordinate that
// is not finite are left out. nullopt when the rest defines no plane.
std::optional<SurfaceFigures> MeasureSurface(const ProbeGrid& grid, int columns, int rows);

}  // namespace orvane
