#include "preview/ToolpathExtent.h"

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

void ToolpathExtent::Piece(const Point3& from, const Point3& to) {
  segments_.WriteSegment(static_cast<float>(from.x), static_cast<float>(from.y),
                         static_cast<float>(from.z), static_cast<float>(to.x),
                         static_cast<float>(to.y), static_cast<float>(to.z));
}

void ToolpathExtent::Rapid(const SourceLine&, const LinearMove& move) { Extend(move.to); }

void ToolpathExtent::Feed(const SourceLine&, const LinearMove& move) {
  Extend(move.to);
  // Drawn once the whole start is known; a straight piece is stored end first, as the
  // preview files always held it.
  if (move.from.AllKnown() && move.to.AllKnown()) Piece(Known(move.to), Known(move.from));
}

void ToolpathExtent::Arc(const SourceLine&, const ArcMove& arc) {
  Point3 from{arc.from[0], arc.from[1], arc.from[2]};
  Extend(from);
  ForEachArcChord(arc, [&](const Point3& to) {
    Extend(to);
    Piece(from, to);
    from = to;
  });
}

void ToolpathExtent::Cycle(const SourceLine&, const DrillingCycle& cycle) {
  AxisPoint at = cycle.from;
  ForEachCycleMove(cycle, [&](const CycleMove& move) {
    Extend(move.to);
    // Feed pieces are stored end first, as those of straight feed moves.
    if (move.kind == CycleMoveKind::kFeed && at.AllKnown()) Piece(Known(move.to), Known(at));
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

void ToolpathExtent::Refuse(std::int64_t lineNumber, std::string_view reason) {
  refusedLine_ = lineNumber;
  refusal_.assign(reason);
}

}  // namespace orvane
