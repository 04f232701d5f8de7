#include "gcode/MapUnitsSink.h"

namespace orvane {

SourceLine MapUnitsSink::Scaled(const SourceLine& line) const {
  SourceLine scaled = line;
  scaled.outputScale = 1.0 / toMap_;
  return scaled;
}

AxisPoint MapUnitsSink::Scaled(const AxisPoint& point) const {
  AxisPoint scaled = point;
  for (std::optional<double>* axis : {&scaled.x, &scaled.y, &scaled.z}) {
    if (*axis) **axis *= toMap_;
  }
  return scaled;
}

LinearMove MapUnitsSink::Scaled(const LinearMove& move) const {
  LinearMove scaled = move;
  scaled.from = Scaled(move.from);
  scaled.to = Scaled(move.to);
  return scaled;
}

// In the map's own units (nearly always) every event passes as it is, bit for bit.
void MapUnitsSink::Rapid(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.Rapid(line, move);
  target_.Rapid(Scaled(line), Scaled(move));
}

void MapUnitsSink::Feed(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.Feed(line, move);
  target_.Feed(Scaled(line), Scaled(move));
}

void MapUnitsSink::CopiedMove(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.CopiedMove(line, move);
  target_.CopiedMove(Scaled(line), Scaled(move));
}

void MapUnitsSink::Arc(const SourceLine& line, const ArcMove& arc) {
  if (toMap_ == 1.0) return target_.Arc(line, arc);
  ArcMove scaled = arc;
  for (int axis = 0; axis < 3; ++axis) {
    scaled.from[axis] *= toMap_;
    scaled.to[axis] *= toMap_;
  }
  scaled.centerOffsetFirst *= toMap_;
  scaled.centerOffsetSecond *= toMap_;
  target_.Arc(Scaled(line), scaled);
}

void MapUnitsSink::Cycle(const SourceLine& line, const DrillingCycle& cycle) {
  if (toMap_ == 1.0) return target_.Cycle(line, cycle);
  DrillingCycle scaled = cycle;
  scaled.from = Scaled(cycle.from);
  for (double* length :
       {&scaled.x, &scaled.y, &scaled.stepX, &scaled.stepY, &scaled.firstTravel,
        &scaled.retractPlane, &scaled.bottom, &scaled.clear, &scaled.peckClearance}) {
    *length *= toMap_;
  }
  if (scaled.peck) *scaled.peck *= toMap_;
  target_.Cycle(Scaled(line), scaled);
}

}  // namespace orvane
