// The move of a block that moves the tool, worked out from the modal state the block
// leaves (`plan.next`: its motion, distance mode, plane and where the tool stands): its
// target from the axis words, and the straight move, arc or drilling cycle it makes, each
// checked against what the reading knows of where the tool stands. Part of the checking
// stage (gcode/BlockPlan.h): nothing here is committed.
#pragma once

#include <optional>

#include "gcode/BlockPlan.h"
#include "text/Refusal.h"
#include "words/Block.h"

namespace orvane {

// A rapid (`rapid`) or a feed move in a straight line.
std::optional<Refusal> PlanStraight(const Block& block, bool rapid, BlockPlan& plan);

// An arc in the plane in force; an arc of radius 0 back to its start moves nowhere and is
// copied, or written as a move to where the tool stands when it gives an absolute Z.
std::optional<Refusal> PlanArc(const Block& block, BlockPlan& plan);

// One block of a drilling cycle (gcode/DrillingCycleReading.h).
std::optional<Refusal> PlanCycle(const Block& block, BlockPlan& plan);

}  // namespace orvane
