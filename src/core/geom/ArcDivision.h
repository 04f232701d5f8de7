// Replaces an arc in the XY plane by straight chords that depart from it by at most the
// chord error. Z changes evenly along the arc.
#pragma once

#include <cstdint>

#include "geom/Point3.h"

namespace orvane {

// The largest distance between a chord and its arc, in the program's units.
inline constexpr double kChordError = 0.0005;

struct ArcDivision {
  std::int64_t pieces = 1;  // chords from the start point to the end point
  // Geometry of the chord points; see ArcChordPoint.
  double centerX = 0.0;
  double centerY = 0.0;
  double radius = 0.0;
  float startAngle = 0.0F;
  float endAngle = 0.0F;
  Point3 start;
  Point3 end;
};

// Divides the arc from `start` to `end` (all coordinates known) about the centre
// start + (i, j), an offset the line does not give being 0. `clockwise` as G2,
// otherwise as G3. An arc that ends at its start point (in X and Y) is a full turn; one that ends
// elsewhere at the same angle, once rounded to single precision, is a single piece, as
// is an arc of radius 0 or one with a coordinate too large for a double.
ArcDivision DivideArc(const Point3& start, const Point3& end, double i, double j, bool clockwise);

// Chord point `k`, 1 <= k < pieces; point `pieces` is the end point exactly.
Point3 ArcChordPoint(const ArcDivision& arc, std::int64_t k);

}  // namespace orvane
