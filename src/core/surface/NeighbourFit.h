// The height a smooth surface through a point's neighbours gives at the point, fitted
// without the point itself: a quadratic in X and Y (which follows tilt, bow and twist
// alike) or a plane, in the least-squares sense. How far the point departs from it tells
// a chip under the probe from the shape of the bed.
#pragma once

#include <optional>
#include <span>

#include "geom/Point3.h"

namespace orvane {

enum class FitShape {
  kPlane,      // z = a + b x + c y
  kQuadratic,  // z = a + b x + c y + d x² + e x y + f y²
};

struct NeighbourPrediction {
  double height = 0.0;  // the fit's height at the point
  // How much the probe's own noise in the neighbours moves that height, as a share of
  // the noise in one result: the square root of the sum of the squared weights the
  // neighbours' heights take in it. Above 1 where the fit reaches out to a corner from
  // one side, below 1 inside the grid where many neighbours share it.
  double noiseGain = 0.0;
};

// The fit of `shape` through `neighbours` (finite points, not `at` itself) evaluated at
// `at`'s X and Y. nullopt when they do not fix it (too few, on one line, or on one conic
// for a quadratic), or fix it so loosely that the noise gain exceeds kMostNoiseGain.
std::optional<NeighbourPrediction> FitNeighbours(const Point3& at,
                                                 std::span<const Point3> neighbours,
                                                 FitShape shape);

// A fit that swells the neighbours' noise more than this many times is no measure of
// the point.
inline constexpr double kMostNoiseGain = 10.0;

}  // namespace orvane
