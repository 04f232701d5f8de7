#include "gcode/MapCoordinatesSink.h"

#include <initializer_list>

namespace orvane {
namespace {

double InMap(double value, int axis, const MapFrame& frame) {
  return (value + frame.toStart[static_cast<std::size_t>(axis)]) * frame.toMap;
}

AxisPoint InMap(const AxisPoint& point, const MapFrame& frame) {
  AxisPoint moved = point;
  std::optional<double>* axes[3] = {&moved.x, &moved.y, &moved.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (*axes[axis]) **axes[axis] = InMap(**axes[axis], axis, frame);
  }
  return moved;
}

}  // namespace

LinearMove InMapCoordinates(const LinearMove& move, const MapFrame& frame) {
  LinearMove moved = move;
  moved.from = InMap(move.from, frame);
  moved.to = InMap(move.to, frame);
  return moved;
}

ArcMove InMapCoordinates(const ArcMove& arc, const MapFrame& frame) {
  ArcMove moved = arc;
  for (int axis = 0; axis < 3; ++axis) {
    moved.from[axis] = InMap(arc.from[axis], axis, frame);
    moved.to[axis] = InMap(arc.to[axis], axis, frame);
  }
  // The centre is told from the start: a length, which no offset moves.
  moved.centerOffsetFirst *= frame.toMap;
  moved.centerOffsetSecond *= frame.toMap;
  return moved;
}

DrillingCycle InMapCoordinates(const DrillingCycle& cycle, const MapFrame& frame) {
  DrillingCycle moved = cycle;
  moved.from = InMap(cycle.from, frame);
  moved.x = InMap(cycle.x, 0, frame);
  moved.y = InMap(cycle.y, 1, frame);
  for (double* level : {&moved.firstTravel, &moved.retractPlane, &moved.bottom, &moved.clear}) {
    *level = InMap(*level, 2, frame);
  }
  for (double* length : {&moved.stepX, &moved.stepY, &moved.peckClearance}) {
    *length *= frame.toMap;
  }
  if (moved.peck) *moved.peck *= frame.toMap;
  return moved;
}

void MapCoordinatesSink::SetFrame(const MapFrame& frame) {
  frame_ = frame;
  identity_ = frame.toMap == 1.0 && frame.toStart == std::array<double, 3>{};
}

SourceLine MapCoordinatesSink::Framed(const SourceLine& line) const {
  SourceLine framed = line;
  framed.output.scale = 1.0 / frame_.toMap;
  framed.output.shift = frame_.toStart;
  return framed;
}

// In the map's own coordinates (nearly always) every event passes as it is, bit for bit.
void MapCoordinatesSink::Rapid(const SourceLine& line, const LinearMove& move) {
  if (identity_) return target_.Rapid(line, move);
  target_.Rapid(Framed(line), InMapCoordinates(move, frame_));
}

void MapCoordinatesSink::Feed(const SourceLine& line, const LinearMove& move) {
  if (identity_) return target_.Feed(line, move);
  target_.Feed(Framed(line), InMapCoordinates(move, frame_));
}

void MapCoordinatesSink::CopiedMove(const SourceLine& line, const LinearMove& move) {
  if (identity_) return target_.CopiedMove(line, move);
  target_.CopiedMove(Framed(line), InMapCoordinates(move, frame_));
}

void MapCoordinatesSink::Arc(const SourceLine& line, const ArcMove& arc) {
  if (identity_) return target_.Arc(line, arc);
  target_.Arc(Framed(line), InMapCoordinates(arc, frame_));
}

void MapCoordinatesSink::Cycle(const SourceLine& line, const DrillingCycle& cycle) {
  if (identity_) return target_.Cycle(line, cycle);
  target_.Cycle(Framed(line), InMapCoordinates(cycle, frame_));
}

}  // namespace orvane
