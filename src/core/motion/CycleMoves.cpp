#include "motion/CycleMoves.h"

namespace orvane {
namespace {

bool SamePlace(const AxisPoint& a, const AxisPoint& b) {
  return a.AllKnown() && b.AllKnown() && *a.x == *b.x && *a.y == *b.y && *a.z == *b.z;
}

}  // namespace

void ForEachCycleMove(const DrillingCycle& cycle,
                      const std::function<void(const CycleMove&)>& move) {
  AxisPoint at = cycle.from;
  // A rapid to where the tool stands already is left out.
  auto rapid = [&](CycleMoveKind kind, const AxisPoint& to) {
    if (SamePlace(at, to)) return;
    move({kind, to, 0.0});
    at = to;
  };
  auto feed = [&](const AxisPoint& to) {
    move({CycleMoveKind::kFeed, to, 0.0});
    at = to;
  };
  auto dwell = [&]() {
    if (cycle.dwell) move({CycleMoveKind::kDwell, at, *cycle.dwell});
  };
  const double r = cycle.retractPlane;
  if (cycle.riseFirst) rapid(CycleMoveKind::kRapid, {cycle.from.x, cycle.from.y, r});

  double x = cycle.x;
  double y = cycle.y;
  double travel = cycle.firstTravel;
  for (std::int64_t repeat = 0; repeat < cycle.repeats; ++repeat) {
    x = x + cycle.stepX;
    y = y + cycle.stepY;
    rapid(CycleMoveKind::kRapid, {x, y, travel});
    rapid(CycleMoveKind::kRapid, {x, y, r});
    switch (cycle.cycle) {
      case gcode::kPeckChipBreaking:
      case gcode::kPeckDrill: {
        // Depth by depth as the controller counts them, so that the last peck before the
        // bottom is the same to the last bit. No peck depth: one feed to the bottom.
        const double peck = cycle.peck.value_or(0.0);
        for (double depth = r - peck; peck > 0.0 && depth > cycle.bottom; depth = depth - peck) {
          feed({x, y, depth});
          if (cycle.cycle == gcode::kPeckDrill) rapid(CycleMoveKind::kRapidInHole, {x, y, r});
          rapid(CycleMoveKind::kRapidInHole, {x, y, depth + cycle.peckClearance});
        }
        feed({x, y, cycle.bottom});
        break;
      }
      case gcode::kDrillDwell:
        feed({x, y, cycle.bottom});
        dwell();
        break;
      case gcode::kBore:
        feed({x, y, cycle.bottom});
        feed({x, y, r});
        break;
      case gcode::kBoreDwell:
        feed({x, y, cycle.bottom});
        dwell();
        feed({x, y, cycle.clear});
        break;
      default:  // G81
        feed({x, y, cycle.bottom});
        break;
    }
    move({CycleMoveKind::kRapid, {x, y, cycle.clear}, 0.0});
    at = {x, y, cycle.clear};
    travel = cycle.clear;
  }
}

void LastHole(const DrillingCycle& cycle, double& x, double& y) {
  x = cycle.x;
  y = cycle.y;
  for (std::int64_t repeat = 0; repeat < cycle.repeats; ++repeat) {
    x = x + cycle.stepX;
    y = y + cycle.stepY;
  }
}

}  // namespace orvane
