#include "gcode/MapUnitsSink.h"

#include <initializer_list>

namespace orvane {
namespace {

AxisPoint Scaled(const AxisPoint& point, double toMap) {
  AxisPoint scaled = point;
  for (std::optional<double>* axis : {&scaled.x, &scaled.y, &scaled.z}) {
    if (*axis) **axis *= toMap;
  }
  return scaled;
}

}  // namespace

LinearMove InMapUnits(const LinearMove& move, double toMap) {
  LinearMove scaled = move;
  scaled.from = Scaled(move.from, toMap);
  scaled.to = Scaled(move.to, toMap);
  return scaled;
}

ArcMove InMapUnits(const ArcMove& arc, double toMap) {
  ArcMove scaled = arc;
  for (int axis = 0; axis < 3; ++axis) {
    scaled.from[axis] *= toMap;
    scaled.to[axis] *= toMap;
  }
  scaled.centerOffsetFirst *= toMap;
  scaled.centerOffsetSecond *= toMap;
  return scaled;
}

DrillingCycle InMapUnits(const DrillingCycle& cycle, double toMap) {
  DrillingCycle scaled = cycle;
  scaled.from = Scaled(cycle.from, toMap);
  for (double* length :
       {&scaled.x, &scaled.y, &scaled.stepX, &scaled.stepY, &scaled.firstTravel,
        &scaled.retractPlane, &scaled.bottom, &scaled.clear, &scaled.peckClearance}) {
    *length *= toMap;
  }
  if (scaled.peck) *scaled.peck *= toMap;
  return scaled;
}

SourceLine MapUnitsSink::Scaled(const SourceLine& line) const {
  SourceLine scaled = line;
  scaled.outputScale = 1.0 / toMap_;
  return scaled;
}

// In the map's own units (nearly always) every event passes as it is, bit for bit.
void MapUnitsSink::Rapid(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.Rapid(line, move);
  target_.Rapid(Scaled(line), InMapUnits(move, toMap_));
}

void MapUnitsSink::Feed(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.Feed(line, move);
  target_.Feed(Scaled(line), InMapUnits(move, toMap_));
}

void MapUnitsSink::CopiedMove(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.CopiedMove(line, move);
  target_.CopiedMove(Scaled(line), InMapUnits(move, toMap_));
}

void MapUnitsSink::Arc(const SourceLine& line, const ArcMove& arc) {
  if (toMap_ == 1.0) return target_.Arc(line, arc);
  target_.Arc(Scaled(line), InMapUnits(arc, toMap_));
}

void MapUnitsSink::Cycle(const SourceLine& line, const DrillingCycle& cycle) {
  if (toMap_ == 1.0) return target_.Cycle(line, cycle);
  target_.Cycle(Scaled(line), InMapUnits(cycle, toMap_));
}

}  // namespace orvane
