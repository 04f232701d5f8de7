// The straight moves a controller makes of a drilling-cycle block, as LinuxCNC makes
// them: up to the R plane where the tool stands when it is below it, across to each hole
// and down to R, the cycle's own moves into the hole and out, and the retract to the
// clearance level. The writer compensates each like any other move; the preview draws
// them.
#pragma once

#include <functional>

#include "motion/MoveSink.h"

namespace orvane {

enum class CycleMoveKind {
  kRapid,  // across to a hole, down to R, or out of the hole to the clearance level
  // Along the hole while it is drilled: G73 backing off after a peck, G83 out to R and
  // back down near the depth reached.
  kRapidInHole,
  kFeed,   // into the hole; G85 and G89 also back out of it
  kDwell,  // at the bottom (G82, G89)
};

struct CycleMove {
  CycleMoveKind kind = CycleMoveKind::kRapid;
  // The end of the move (the tool's place for a dwell). The first rise keeps the X and Y
  // where the tool stands, which may be unknown.
  AxisPoint to;
  double seconds = 0.0;  // kDwell
};

// Calls `move` with each move of `cycle` in order. Every hole ends with a rapid to the
// clearance level, even where the controller stands there already (G89 feeds out to
// it, G85 under G99 to R): in the program it has no length, but it takes the tool from
// the surface's height at the hole to the rapids' height before it moves across.
void ForEachCycleMove(const DrillingCycle& cycle,
                      const std::function<void(const CycleMove&)>& move);

// Where the last hole of `cycle` is: the tool stands there at `cycle.clear` afterwards.
// The steps add up as the controller adds them, one repeat at a time.
void LastHole(const DrillingCycle& cycle, double& x, double& y);

}  // namespace orvane
