#include "geom/ArcDivision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geom/SinglePrecision.h"
#include "geom/Turn.h"

namespace orvane {
namespace {

// The divisions and their rounding are those the machinists' earlier outputs were made
// with, so the constants stay single precision (geom/Turn.h).
constexpr float kChordErrorSingle = static_cast<float>(kChordError);
constexpr float kShortestChord = 0.01F;  // chord length along the whole circle

// A count that a degenerate arc (radius 0, infinite or huge coordinates) can make
// undefined: NaN, infinite or beyond a 32-bit count. Such a count takes no part.
constexpr double kLargestCount = 2147483647.0;

bool IsDefinedCount(double count) { return std::isfinite(count) && count <= kLargestCount; }

}  // namespace

ArcDivision DivideArc(const Point3& start, const Point3& end, double i, double j, bool clockwise) {
  ArcDivision arc;
  arc.start = start;
  arc.end = end;
  arc.centerX = start.x + i;
  arc.centerY = start.y + j;
  // A coordinate too large for a double ("X1E999") leaves no arc to divide.
  for (double value : {start.x, start.y, start.z, end.x, end.y, end.z, arc.centerX, arc.centerY}) {
    if (!std::isfinite(value)) return arc;
  }
  const double dy0 = start.y - arc.centerY;
  const double dx0 = start.x - arc.centerX;
  arc.radius = std::sqrt(dy0 * dy0 + dx0 * dx0);
  // Chord points are offsets from the centre rounded to single precision: beyond its
  // range (radii from about 3.4e38) they would all be infinite.
  if (!(arc.radius <= static_cast<double>(std::numeric_limits<float>::max()))) return arc;
  const double r = arc.radius;

  float a0 = static_cast<float>(std::atan2(dy0, dx0));
  float a1 = static_cast<float>(std::atan2(end.y - arc.centerY, end.x - arc.centerX));
  arc.startAngle = a0;
  arc.endAngle = a1;
  // Equal angles make a full turn only when the arc ends where it starts. An arc far
  // shorter than single precision resolves at its radius (0.001 long about a centre
  // metres away) ends elsewhere: as a turn it would cut a circle of that radius.
  if (a0 == a1 && (end.x != start.x || end.y != start.y)) return arc;
  if (clockwise) {
    if (a1 >= a0) a0 += kTurnSingle;
  } else if (a1 <= a0) {
    a1 += kTurnSingle;
  }
  arc.startAngle = a0;
  arc.endAngle = a1;
  const double sweep = std::abs(static_cast<double>(a0) - static_cast<double>(a1));

  // Count by chord error. Below half the chord error (radius 0 included) no chord can
  // depart from the arc by that much, and acos has no value.
  double count = 0.0;
  if (r > 0.0) {
    const double cosine = (r - static_cast<double>(kChordErrorSingle)) / r;
    if (cosine >= -1.0) {
      // Zero once the radius is so large that the cosine rounds to 1.
      const float step = static_cast<float>(2.0 * std::acos(cosine));
      if (step > 0.0F) {
        const double byChordError = std::floor(sweep / static_cast<double>(step) + 1.0);
        if (IsDefinedCount(byChordError)) count = byChordError;
      }
    }
  }

  // Count by degree (one chord per whole degree, plus one), but at most one chord per
  // shortest chord along the whole circumference.
  const double byDegree = 1.0 + std::floor(sweep / static_cast<double>(kHalfTurnSingle) *
                                           static_cast<double>(kDegreesPerHalfTurn));
  const double byLength =
      r * static_cast<double>(kTurnSingle) / static_cast<double>(kShortestChord);
  const double byDegreeAndLength = std::floor(std::min(byDegree, byLength));
  if (IsDefinedCount(byDegreeAndLength)) count = std::max(count, byDegreeAndLength);

  arc.pieces = count >= 2.0 ? static_cast<std::int64_t>(count) : 1;
  return arc;
}

Point3 ArcChordPoint(const ArcDivision& arc, std::int64_t k) {
  const float t = static_cast<float>(k) / static_cast<float>(arc.pieces);
  const double a0 = arc.startAngle;
  const double angle = a0 + static_cast<double>(t) * (static_cast<double>(arc.endAngle) - a0);
  Point3 point;
  point.x = arc.centerX + RoundToSingle(arc.radius * std::cos(angle));
  point.y = arc.centerY + RoundToSingle(arc.radius * std::sin(angle));
  point.z = arc.start.z +
            static_cast<double>(k) * (arc.end.z - arc.start.z) / static_cast<double>(arc.pieces);
  return point;
}

}  // namespace orvane
