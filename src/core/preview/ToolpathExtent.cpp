#include "preview/ToolpathExtent.h"

#include <algorithm>
#include <optional>

#include "motion/ArcChords.h"
#include "motion/CycleMoves.h"

namespace orvane {
namespace {

void ExtendAxis(double value, double& min, double& max) {
  if (value < min) min = value;
  if (value > max) max = value;
}

Point3 Known(const AxisPoint& p) { return {*p.x, *p.y, *p.z}; }

}  // namespace

void ToolpathExtent::Extend(const AxisPoint& p) {
  if (p.x) ExtendAxis(*p.x, min_.x, max_.x);
  if (p.y) ExtendAxis(*p.y, min_.y, max_.y);
  if (p.z) ExtendAxis(*p.z, min_.z, max_.z);
}

void ToolpathExtent::Extend(const Point3& p) { Extend(AxisPoint{p.x, p.y, p.z}); }

void ToolpathExtent::ExtendCut(const AxisPoint& p) {
  if (p.x) ExtendAxis(*p.x, cutMin_.x, cutMax_.x);
  if (p.y) ExtendAxis(*p.y, cutMin_.y, cutMax_.y);
  if (p.z) ExtendAxis(*p.z, cutMin_.z, cutMax_.z);
}

void ToolpathExtent::SeeCutAcross(const AxisPoint& from, const AxisPoint& to) {
  if (firstCutZ_ || !from.z || !to.z) return;
  const bool across = (from.x && to.x && *from.x != *to.x) || (from.y && to.y && *from.y != *to.y);
  if (across) firstCutZ_ = std::min(*from.z, *to.z);
}

void ToolpathExtent::Piece(const Point3& from, const Point3& to) {
  segments_.WriteSegment(static_cast<float>(from.x), static_cast<float>(from.y),
                         static_cast<float>(from.z), static_cast<float>(to.x),
                         static_cast<float>(to.y), static_cast<float>(to.z));
}

void ToolpathExtent::Rapid(const SourceLine&, const LinearMove& move) { Extend(move.to); }

void ToolpathExtent::Feed(const SourceLine&, const LinearMove& move) {
  Extend(move.to);
  ExtendCut(move.from);
  ExtendCut(move.to);
  SeeCutAcross(move.from, move.to);
  // Drawn once the whole start is known; a straight piece is stored end first, as the
  // preview files always held it.
  if (move.from.AllKnown() && move.to.AllKnown()) Piece(Known(move.to), Known(move.from));
}

void ToolpathExtent::Arc(const SourceLine&, const ArcMove& arc) {
  Point3 from{arc.from[0], arc.from[1], arc.from[2]};
  Extend(from);
  ExtendCut(AxisPoint{from.x, from.y, from.z});
  ForEachArcChord(arc, [&](const Point3& to) {
    Extend(to);
    ExtendCut(AxisPoint{to.x, to.y, to.z});
    SeeCutAcross(AxisPoint{from.x, from.y, from.z}, AxisPoint{to.x, to.y, to.z});
    Piece(from, to);
    from = to;
  });
}

void ToolpathExtent::Cycle(const SourceLine&, const DrillingCycle& cycle) {
  AxisPoint at = cycle.from;
  ForEachCycleMove(cycle, [&](const CycleMove& move) {
    Extend(move.to);
    if (move.kind == CycleMoveKind::kFeed) {
      ExtendCut(at);
      ExtendCut(move.to);
      // Feed pieces are stored end first, as those of straight feed moves.
      if (at.AllKnown()) Piece(Known(move.to), Known(at));
    }
    at = move.to;
  });
}

void ToolpathExtent::PassThrough(const SourceLine&) {}

void ToolpathExtent::CopiedMove(const SourceLine&, const LinearMove& move) {
  // The machine reaches the end point the line gives, whatever the reading knows of the
  // start; the move is drawn, straight, only with both ends known.
  Extend(move.to);
  if (move.from.AllKnown() && move.to.AllKnown()) Piece(Known(move.from), Known(move.to));
}

void ToolpathExtent::Refuse(const Refusal& refusal) { refusal_ = refusal; }

}  // namespace orvane
