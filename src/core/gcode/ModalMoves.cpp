#include "gcode/ModalMoves.h"

#include <cmath>
#include <string>

#include "gcode/ArcCentre.h"
#include "gcode/DrillingCycleReading.h"
#include "gcode/PlaceNotKnown.h"

namespace orvane {
namespace {

using enum RefusalKind;

std::optional<double>& Axis(AxisPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The absolute target of the block's axis words from `next`'s distance mode.
std::optional<Refusal> Target(const Block& block, const ModalState& next, AxisPoint& target) {
  target = next.position;
  constexpr char kLetters[3] = {'X', 'Y', 'Z'};
  for (int axis = 0; axis < 3; ++axis) {
    const char letter = kLetters[axis];
    if (!block.Has(letter)) continue;
    std::optional<double>& value = Axis(target, axis);
    if (next.distance == DistanceMode::kIncremental) {
      if (!value) {
        return Refused(kPlaceUnknown, std::string("incremental move along ") + letter +
                                          " from a position that is not known yet");
      }
      *value += block.Get(letter);
    } else {
      value = block.Get(letter);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> PlanStraight(const Block& block, bool rapid, BlockPlan& plan) {
  ModalState& next = plan.next.modal;
  LinearMove& move = plan.linear;
  move.from = next.position;
  if (auto refusal = Target(block, next, move.to)) return refusal;
  if (next.zAtHome && !block.Has('Z')) {
    // Across at the height a return home left Z, above the work: it goes out as written,
    // and from there X and Y are known.
    next.position = move.to;
    next.hasMoved = true;
    plan.notes |= kNoteAtHomeHeight;
    plan.action = BlockAction::kCopy;
    return std::nullopt;
  }
  next.zAtHome = false;
  const bool alongZ = !block.Has('X') && !block.Has('Y') && move.to.z;
  const bool placeKnown = move.from.x && move.from.y;
  if (!rapid && !move.from.AllKnown() && !(alongZ && placeKnown)) {
    // (A plunge or retract at a known X, Y needs no start height: it is vertical there.)
    // From a place not known, only a move that stays above the work's top (Z 0 where the
    // program started, as the probing program assumes) is safe: it clears the highest
    // probed point, as a rapid does. Along Z alone the tool rises or sinks where it
    // stands; across, it must start at a known height too.
    const double toStartZ = ShiftToStart(next)[2];
    auto above = [toStartZ](const std::optional<double>& z) { return *z + toStartZ >= 0.0; };
    if (alongZ && !above(move.to.z)) {
      return Refused(kPlaceUnknown, std::string(kCutWherePlaceUnknown));
    }
    const bool staysAbove =
        alongZ || (move.from.z && above(move.from.z) && move.to.z && above(move.to.z));
    if (!staysAbove) return Refused(kPlaceUnknown, std::string(kFeedFromPlaceUnknown));
    plan.notes |= kNoteClearingFeed;
  }
  next.position = move.to;
  next.hasMoved = true;
  plan.action = rapid ? BlockAction::kRapid : BlockAction::kFeed;
  return std::nullopt;
}

std::optional<Refusal> PlanArc(const Block& block, BlockPlan& plan) {
  ModalState& next = plan.next.modal;
  if (!next.position.AllKnown()) {
    return Refused(kPlaceUnknown, "arc from a position that is not known yet");
  }
  AxisPoint target;
  if (auto refusal = Target(block, next, target)) return refusal;
  ArcMove& arc = plan.arc;
  arc.from[0] = *next.position.x;
  arc.from[1] = *next.position.y;
  arc.from[2] = *next.position.z;
  arc.to[0] = *target.x;
  arc.to[1] = *target.y;
  arc.to[2] = *target.z;
  arc.plane = next.plane;
  arc.clockwise = next.motion == MotionMode::kArcCW;
  const double allowance = RoundingAllowance(plan.next.decimals, next.units);
  if (auto refusal = FindArcCentre(block, next.arcCenter, allowance, arc, plan.notes)) {
    return refusal;
  }
  const AxisPoint from = next.position;
  next.position = target;
  next.hasMoved = true;
  if ((plan.notes & kNoteZeroRadiusArc) == 0) {
    plan.action = BlockAction::kArc;
    return std::nullopt;
  }
  // Copied, the line moves nowhere in X and Y; but an absolute Z would go out without the
  // surface, so such a line is written as a move to where the tool stands.
  if (!block.Has('Z') || next.distance == DistanceMode::kIncremental) {
    plan.action = BlockAction::kCopy;
    return std::nullopt;
  }
  plan.linear.from = from;
  plan.linear.to = target;
  plan.action = BlockAction::kFeed;
  return std::nullopt;
}

std::optional<Refusal> PlanCycle(const Block& block, BlockPlan& plan) {
  if (auto refusal = ReadDrillingCycle(block, plan.next.modal, plan.cycle)) return refusal;
  plan.action = BlockAction::kCycle;
  return std::nullopt;
}

}  // namespace orvane
