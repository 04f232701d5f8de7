// The offsets a program sets relative to where it is, as a controller reads them: G92 (the
// point where the tool stands gets the coordinates given), G52 (a local offset, LinuxCNC's
// G92 offset set to the value given), G92.1 and G92.2 (that offset taken off), G92.3 (the
// one stored put back), and G10 L20 on the active work system (its offset moved so that
// the point gets the coordinates given). Each shifts the coordinates by an amount the
// reading knows exactly where it knows where the tool stands, and the moves after it are
// taken back into the coordinates in force when the program started, where the probe map
// was probed (ShiftToStart).
//
// The reading takes no G92 offset to be in force as the program starts (LinuxCNC and grbl
// keep one from an earlier program): undoing one from before the program, or restoring one
// stored before it, refuses the line.
#pragma once

#include <optional>

#include "gcode/ModalState.h"
#include "text/Refusal.h"
#include "words/Block.h"
#include "words/GCodeGroups.h"

namespace orvane {

// A G92, G92.1, G92.2, G92.3 or G52 block (`code`) under `next` (its position and units),
// moving `next` on: the offset, what is stored, and the tool's coordinates.
std::optional<Refusal> ReadShift(const Block& block, CodeTenths code, ModalState& next);

// A G10 L20 block: the offset of the work system its P names (P0, the active one), moved
// so that the tool's coordinates become those given.
std::optional<Refusal> ReadWorkOffsetSet(const Block& block, ModalState& next);

}  // namespace orvane
