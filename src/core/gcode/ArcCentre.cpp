#include "gcode/ArcCentre.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geom/Turn.h"
#include "text/Number.h"

namespace orvane {
namespace {

// An arc whose end lies off its circle by more than both of these is refused, as a
// controller stops on it: the absolute allowance in the program's units, and the
// relative one as a fraction of the radius.
constexpr double kRadiusAllowance = 0.005;
constexpr double kRadiusRelativeAllowance = 0.001;
constexpr double kQuarterTurn = kTurnRadians / 4.0;
// An arc whose end lies at most this far ahead of its start, seen from its centre in the
// arc's direction, is a full circle: LinuxCNC's motion takes it so (grbl's own bound is
// half of it). So are the ends G91 steps leave a rounding error away from the start
// (0.1 + 0.2 is not 0.3). An end farther ahead makes the short arc its direction gives,
// one behind the start the nearly full one, as both controllers cut them.
constexpr double kFullCircleAngle = 1e-6;  // radians
// An end this close to its start is its start, ahead or behind: the last digits of G91
// steps or a change of units, far below anything a controller resolves, where which side
// of the start the end falls on is rounding alone.
constexpr double kSamePlace = 1e-9;
// How far an R arc's end may lie from its start, at most, and still be its start rounded
// as the program writes numbers: in millimetres, and in inches (also when the units are
// not stated, as it keeps below both).
constexpr double kMostRoundingMillimetre = 0.0005;
constexpr double kMostRoundingInch = 0.00002;
// Full turns one arc block may ask for (P).
constexpr double kMostTurns = 1000.0;

// The letter of the centre offset along each axis (X, Y, Z).
constexpr char kOffsetLetter[] = {'I', 'J', 'K'};

// The angle from the start to the end about the centre in the arc's direction, from 0 up
// to a full turn.
double AngleAhead(double startX, double startY, double endX, double endY, bool clockwise) {
  double angle = std::atan2(startX * endY - startY * endX, startX * endX + startY * endY);
  if (clockwise) angle = -angle;
  return angle < 0.0 ? angle + kTurnRadians : angle;
}

// The centre from R: it lies on the chord's perpendicular bisector; R's sign picks the
// arc longer or shorter than a half circle.
std::optional<Refusal> CentreFromRadius(double radius, double endGap, bool endIsStart, ArcMove& arc,
                                        const PlaneAxes& axes) {
  const double x0 = arc.from[axes.first];
  const double y0 = arc.from[axes.second];
  const double x1 = arc.to[axes.first];
  const double y1 = arc.to[axes.second];
  const double halfLength = endGap / 2.0;
  if (halfLength == 0.0) {
    return Refused(RefusalKind::kControllerStops, "R arc whose end point is its start point");
  }
  // Its centre would stand wherever the rounding error points.
  if (endIsStart) {
    return Refused(RefusalKind::kNotFollowed,
                   "R arc whose end point is its start point (within the program's rounding: "
                   "give a full circle's centre with I and J)");
  }
  const double r = std::abs(radius);
  if (halfLength - r > kRadiusAllowance && halfLength - r > kRadiusRelativeAllowance * r) {
    return Refused(RefusalKind::kControllerStops, "arc radius too small to reach the end point");
  }
  const double midX = (x0 + x1) / 2.0;
  const double midY = (y0 + y1) / 2.0;
  const double chordAngle = std::atan2(y1 - y0, x1 - x0);
  const bool rightOfChord = arc.clockwise == (radius > 0);
  const double normal = chordAngle + (rightOfChord ? -kQuarterTurn : kQuarterTurn);
  const double distance = std::sqrt(std::max(0.0, r * r - halfLength * halfLength));
  arc.centerOffsetFirst = midX + distance * std::cos(normal) - x0;
  arc.centerOffsetSecond = midY + distance * std::sin(normal) - y0;
  return std::nullopt;
}

}  // namespace

double RoundingAllowance(int decimals, std::optional<LengthUnits> units) {
  const double halfUnit = 0.5 * std::pow(10.0, -decimals);
  return std::min(halfUnit,
                  units == LengthUnits::kMillimetres ? kMostRoundingMillimetre : kMostRoundingInch);
}

std::optional<Refusal> FindArcCentre(const Block& block, DistanceMode arcCenter, double allowance,
                                     ArcMove& arc, std::uint32_t& notes) {
  const PlaneAxes axes = AxesOf(arc.plane);
  const char firstOffset = kOffsetLetter[axes.first];
  const char secondOffset = kOffsetLetter[axes.second];
  const char linearOffset = kOffsetLetter[axes.linear];
  const double x0 = arc.from[axes.first];
  const double y0 = arc.from[axes.second];
  const double x1 = arc.to[axes.first];
  const double y1 = arc.to[axes.second];

  if (block.Has(linearOffset)) {
    if (block.Get(linearOffset) != 0.0) {
      return Refused(RefusalKind::kControllerStops,
                     std::string(1, linearOffset) + " word on an arc in the " +
                         CodeText('G', PlaneCode(arc.plane)) + " plane");
    }
    // grbl ignores a zero offset along the third axis, which some posts write on every arc.
    notes |= kNoteOtherPlaneWord;
  }
  // An end that is the start as the program rounds its numbers: no R arc can be drawn
  // through it, and no arc of radius 0 moves.
  const double endGap = std::hypot(x1 - x0, y1 - y0);
  const bool endIsStart = endGap <= allowance;
  bool fullCircle = false;
  const bool hasOffset = block.Has(firstOffset) || block.Has(secondOffset);
  if (block.Has('R')) {
    if (hasOffset) {
      return Refused(RefusalKind::kControllerStops,
                     "arc with both a radius (R) and a centre (I, J, K)");
    }
    if (auto refusal = CentreFromRadius(block.Get('R'), endGap, endIsStart, arc, axes)) {
      return refusal;
    }
  } else {
    if (!hasOffset) {
      return Refused(RefusalKind::kControllerStops,
                     "arc without a centre (I, J, K) or a radius (R)");
    }
    const double i = block.Has(firstOffset) ? block.Get(firstOffset) : 0.0;
    const double j = block.Has(secondOffset) ? block.Get(secondOffset) : 0.0;
    // G91.1 gives the offset itself, which is kept exact; G90.1 the centre.
    const bool incremental = arcCenter == DistanceMode::kIncremental;
    arc.centerOffsetFirst = incremental ? i : i - x0;
    arc.centerOffsetSecond = incremental ? j : j - y0;
    const double centerFirst = incremental ? x0 + i : i;
    const double centerSecond = incremental ? y0 + j : j;
    const double r0 = std::hypot(x0 - centerFirst, y0 - centerSecond);
    const double r1 = std::hypot(x1 - centerFirst, y1 - centerSecond);
    const double difference = std::abs(r1 - r0);
    if (!std::isfinite(r0) || !std::isfinite(r1)) {
      return Refused(RefusalKind::kNotFollowed, "arc centre too far away");
    }
    if (difference > kRadiusAllowance && difference > kRadiusRelativeAllowance * r0) {
      std::string text = "the arc's end point is not on its circle (start radius ";
      AppendFixed(text, r0, 4);
      text += ", end radius ";
      AppendFixed(text, r1, 4);
      text += ")";
      return Refused(RefusalKind::kControllerStops, std::move(text));
    }
    if (r0 <= allowance) {
      if (!endIsStart) {
        return Refused(RefusalKind::kControllerStops,
                       "arc of radius 0 (its centre is its start point)");
      }
      if (std::abs(arc.to[axes.linear] - arc.from[axes.linear]) > allowance) {
        const char linearLetter = static_cast<char>('X' + axes.linear);
        return Refused(RefusalKind::kControllerStops,
                       "arc of radius 0 (its centre is its start point) that moves along " +
                           std::string(1, linearLetter) + " alone: write it as G1");
      }
      notes |= kNoteZeroRadiusArc;
      return std::nullopt;
    }
    fullCircle =
        endGap <= kSamePlace || AngleAhead(x0 - centerFirst, y0 - centerSecond, x1 - centerFirst,
                                           y1 - centerSecond, arc.clockwise) <= kFullCircleAngle;
  }
  if (fullCircle) {
    if (endGap > allowance) notes |= kNoteFullCircleOffItsEnd;
    // A full circle: back to the start exactly, the rounding left out.
    arc.to[axes.first] = x0;
    arc.to[axes.second] = y0;
  }
  if (block.Has('P')) {
    const double turns = block.Get('P');
    if (turns < 1.0 || turns != std::floor(turns) || turns > kMostTurns) {
      return Refused(RefusalKind::kControllerStops, "arc turns (P) must be a whole number from 1");
    }
    arc.turns = static_cast<std::int64_t>(turns);
  }
  return std::nullopt;
}

}  // namespace orvane
