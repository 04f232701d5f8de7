#include "gcode/DrillingCycleReading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geom/LengthUnits.h"
#include "motion/CycleMoves.h"

namespace orvane {
namespace {

// Bounds on what one drilling-cycle block may make, so that a slip of the pen (L99999,
// Q0.0001) cannot write millions of lines.
constexpr double kMostRepeats = 1000.0;  // L
constexpr double kMostPecks = 1000.0;    // a hole's depth over Q
// LinuxCNC's distance between the depth a peck reached and where G73 backs off to, or
// where G83 comes back down to: a quarter of a millimetre, fixed in inches.
constexpr double kPeckClearanceInch = 0.010;

}  // namespace

std::optional<Refusal> ReadDrillingCycle(const Block& block, ModalState& next,
                                         DrillingCycle& cycle) {
  using enum RefusalKind;
  const std::string name = CodeText('G', next.cycle);
  if (next.plane != ArcPlane::kXY) {
    return Refused(kNotFollowed, "drilling cycle " + name + " outside the XY plane (G17)");
  }
  const bool dwells = next.cycle == gcode::kDrillDwell || next.cycle == gcode::kBoreDwell;
  const bool pecks = next.cycle == gcode::kPeckChipBreaking || next.cycle == gcode::kPeckDrill;
  if (block.Has('Z')) next.cycleBottom = block.Get('Z');
  if (block.Has('R')) next.cycleRetract = block.Get('R');
  if (block.Has('P')) {
    if (!dwells) {
      return Refused(kControllerStops,
                     "P word with drilling cycle " + name + ", which does not dwell");
    }
    if (block.Get('P') < 0.0) {
      return Refused(kControllerStops, "drilling cycle " + name + " with a negative dwell (P)");
    }
    next.cycleDwell = block.Get('P');
  }
  if (block.Has('Q')) {
    if (!pecks) {
      return Refused(kControllerStops,
                     "Q word with drilling cycle " + name + ", which does not peck");
    }
    next.cyclePeck = block.Get('Q');
  }
  if (!next.cycleBottom || !next.cycleRetract) {
    return Refused(kControllerStops, "drilling cycle " + name + " without Z or R");
  }
  if (dwells && !next.cycleDwell) {
    return Refused(kControllerStops, "drilling cycle " + name + " without a dwell (P)");
  }
  if (pecks && !(next.cyclePeck && *next.cyclePeck > 0.0)) {
    return Refused(kControllerStops, "drilling cycle " + name + " without a positive Q");
  }
  if (pecks && !next.units) {
    return Refused(kNotFollowed,
                   "peck drilling (" + name +
                       ") in a program that does not state its units (G20 or G21): the "
                       "controller's clearance between pecks depends on them");
  }
  if (block.Has('L')) {
    const double repeats = block.Get('L');
    if (repeats < 1.0 || repeats != std::floor(repeats) || repeats > kMostRepeats) {
      return Refused(kNotFollowed, "drilling cycle repeats (L) must be a whole number from 1 to " +
                                       std::to_string(static_cast<std::int64_t>(kMostRepeats)));
    }
    cycle.repeats = static_cast<std::int64_t>(repeats);
  }
  const bool incremental = next.distance == DistanceMode::kIncremental;
  if (!next.position.z) {
    return Refused(kPlaceUnknown,
                   "drilling cycle from a height that is not known yet (give Z with G0 first)");
  }
  if (incremental
          ? !(next.position.x && next.position.y)
          : (!block.Has('X') && !next.position.x) || (!block.Has('Y') && !next.position.y)) {
    return Refused(kPlaceUnknown, "drilling cycle at a position that is not known yet");
  }

  // The levels as the controller works them out. Under G91, R counts from the level the
  // cycles began at and Z from R; X and Y are a step each repeat makes.
  const double z = *next.position.z;
  if (!next.cycleInitialLevel) next.cycleInitialLevel = z;
  double level = *next.cycleInitialLevel;
  const double r = incremental ? *next.cycleRetract + level : *next.cycleRetract;
  const double bottom = incremental ? r + *next.cycleBottom : *next.cycleBottom;
  if (r < bottom) return Refused(kControllerStops, "drilling cycle " + name + " with R below Z");
  cycle.cycle = next.cycle;
  cycle.from = next.position;
  if (incremental) {
    cycle.x = *next.position.x;
    cycle.y = *next.position.y;
    cycle.stepX = block.Has('X') ? block.Get('X') : 0.0;
    cycle.stepY = block.Has('Y') ? block.Get('Y') : 0.0;
  } else {
    cycle.x = block.Has('X') ? block.Get('X') : *next.position.x;
    cycle.y = block.Has('Y') ? block.Get('Y') : *next.position.y;
  }
  cycle.retractPlane = r;
  cycle.bottom = bottom;
  cycle.riseFirst = level < r;
  double travel = z;
  if (cycle.riseFirst) level = travel = r;
  // Without G98 or G99 the controller's own setting applies, which the program does not
  // tell: G98's level is never below G99's, so the holes are left and reached there.
  const bool toR = next.retractToStart.has_value() && !*next.retractToStart;
  cycle.clear = toR ? r : level;
  cycle.firstTravel = travel > r ? travel : cycle.clear;
  if (dwells) cycle.dwell = next.cycleDwell;
  double lastX = 0.0;
  double lastY = 0.0;
  LastHole(cycle, lastX, lastY);
  const Refusal tooLarge =
      Refused(kNotFollowed, "drilling cycle " + name + " reaches a coordinate too large");
  if (pecks) {
    cycle.peck = next.cyclePeck;
    if ((r - bottom) / *cycle.peck > kMostPecks) {
      return Refused(kNotFollowed, "drilling cycle " + name + " with more than " +
                                       std::to_string(static_cast<std::int64_t>(kMostPecks)) +
                                       " pecks a hole (Q)");
    }
    // Where a peck is lost in the rounding of the depths, the pecks would never reach
    // the bottom.
    const double deepest = std::max(std::abs(r), std::abs(bottom));
    if (deepest - *cycle.peck == deepest) return tooLarge;
    cycle.peckClearance = next.units == LengthUnits::kInches
                              ? kPeckClearanceInch
                              : kPeckClearanceInch * kMillimetresPerInch;
  }
  next.position = {lastX, lastY, cycle.clear};
  next.hasMoved = true;
  return std::nullopt;
}

}  // namespace orvane
