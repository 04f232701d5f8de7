#include "motion/ArcChords.h"

#include <cmath>

#include "geom/ArcDivision.h"
#include "geom/Turn.h"

namespace orvane {
namespace {

// Angle swept from `from` to `to` about the centre in the given direction; a full turn
// when they coincide.
double Sweep(const Point3& from, const Point3& to, double cx, double cy, bool clockwise) {
  const double a0 = std::atan2(from.y - cy, from.x - cx);
  const double a1 = std::atan2(to.y - cy, to.x - cx);
  double sweep = clockwise ? a0 - a1 : a1 - a0;
  if (sweep <= 0.0) sweep += kTurnRadians;
  return sweep;
}

}  // namespace

void ForEachArcChord(const ArcMove& arc, const std::function<void(const Point3&)>& chordEnd) {
  const PlaneAxes axes = AxesOf(arc.plane);
  // In plane coordinates: x and y along the plane's first and second axis, z along its
  // linear axis.
  const Point3 start{arc.from[axes.first], arc.from[axes.second], arc.from[axes.linear]};
  const Point3 end{arc.to[axes.first], arc.to[axes.second], arc.to[axes.linear]};
  auto emit = [&](const Point3& p) {
    double xyz[3];
    xyz[axes.first] = p.x;
    xyz[axes.second] = p.y;
    xyz[axes.linear] = p.z;
    chordEnd(Point3{xyz[0], xyz[1], xyz[2]});
  };
  const double i = arc.centerOffsetFirst;
  const double j = arc.centerOffsetSecond;

  const bool closed = start.x == end.x && start.y == end.y;
  const double lastSweep = Sweep(start, end, start.x + i, start.y + j, arc.clockwise);
  const double total = kTurnRadians * static_cast<double>(arc.turns - 1) + lastSweep;
  Point3 from = start;
  for (std::int64_t turn = 1; turn < arc.turns; ++turn) {
    const Point3 round{
        start.x, start.y,
        start.z + (end.z - start.z) * kTurnRadians * static_cast<double>(turn) / total};
    const ArcDivision circle = DivideArc(from, round, i, j, arc.clockwise);
    for (std::int64_t k = 1; k < circle.pieces; ++k) emit(ArcChordPoint(circle, k));
    emit(round);
    from = round;
  }
  const ArcDivision last = DivideArc(from, end, i, j, arc.clockwise);
  // Ends that differ at angles equal in single precision (or a turn apart) make either a
  // tiny arc, one piece to its end, or one just short of a full turn, whose end lies
  // behind its start: the angle swept tells which.
  const bool anglesCoincide = !closed && (last.startAngle == last.endAngle ||
                                          last.startAngle == last.endAngle + kTurnSingle ||
                                          last.endAngle == last.startAngle + kTurnSingle);
  if (!anglesCoincide) {
    for (std::int64_t k = 1; k < last.pieces; ++k) emit(ArcChordPoint(last, k));
  } else if (lastSweep > kTurnRadians / 2.0) {
    const ArcDivision circle = DivideArc(from, {from.x, from.y, end.z}, i, j, arc.clockwise);
    for (std::int64_t k = 1; k < circle.pieces; ++k) emit(ArcChordPoint(circle, k));
  }
  emit(end);
}

}  // namespace orvane
