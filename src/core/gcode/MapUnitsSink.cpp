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

bool MapUnitsSink::Finite(std::initializer_list<double> values) {
  for (double value : values) {
    if (!std::isfinite(value)) tooLarge_ = true;
  }
  return !tooLarge_;
}

bool MapUnitsSink::Finite(const AxisPoint& point) {
  return Finite({point.x.value_or(0.0), point.y.value_or(0.0), point.z.value_or(0.0)});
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
  const LinearMove scaled = Scaled(move);
  if (Finite(scaled.from) && Finite(scaled.to)) target_.Rapid(Scaled(line), scaled);
}

void MapUnitsSink::Feed(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.Feed(line, move);
  const LinearMove scaled = Scaled(move);
  if (Finite(scaled.from) && Finite(scaled.to)) target_.Feed(Scaled(line), scaled);
}

void MapUnitsSink::CopiedMove(const SourceLine& line, const LinearMove& move) {
  if (toMap_ == 1.0) return target_.CopiedMove(line, move);
  const LinearMove scaled = Scaled(move);
  if (Finite(scaled.from) && Finite(scaled.to)) target_.CopiedMove(Scaled(line), scaled);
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
  if (!Finite({scaled.from[0], scaled.from[1], scaled.from[2], scaled.to[0], scaled.to[1],
               scaled.to[2], scaled.centerOffsetFirst, scaled.centerOffsetSecond})) {
    return;
  }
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
  if (!Finite(scaled.from) ||
      !Finite({scaled.x, scaled.y, scaled.stepX, scaled.stepY, scaled.firstTravel,
               scaled.retractPlane, scaled.bottom, scaled.clear, scaled.peck.value_or(0.0)})) {
    return;
  }
  target_.Cycle(Scaled(line), scaled);
}

}  // namespace orvane
