// One block of a drilling cycle (G73, G81, G82, G83, G85, G89) as a controller reads it:
// the cycle words that stay in force from block to block, the checks it stops on, and
// the levels and holes it works out of them, LinuxCNC's way.
#pragma once

#include <optional>

#include "gcode/ModalState.h"
#include "motion/MoveSink.h"
#include "text/Refusal.h"
#include "words/Block.h"

namespace orvane {

// Reads `block` under `next` (motion kCycle, its distance mode and position) into
// `cycle`, and moves `next` on: its cycle words, the level the cycles began at, and the
// tool to the last hole. Returns why the block cannot be followed, if it cannot; `next`
// is to be dropped then.
std::optional<Refusal> ReadDrillingCycle(const Block& block, ModalState& next,
                                         DrillingCycle& cycle);

}  // namespace orvane
