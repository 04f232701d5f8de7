// The two readings of a program, behind one call: the strict one (only G0-G3 lines move
// the tool) and the modal one (as a controller reads). Both tell the same MoveSink, so
// what consumes the moves never asks which reading is on.
#pragma once

#include <cstdint>

#include "gcode/StrictReader.h"
#include "job/SettingValues.h"
#include "motion/MoveSink.h"
#include "text/TextLineReader.h"

namespace orvane {

// Reading, the job's choice of the two, is in job/SettingValues.h.

// Reads `input` to its end, or to a refusal. True when the whole program was read.
// `spaces` applies to the strict reading only. `mapUnits`, when given, are the probe
// map's: the moves are told in them (see ModalReader, StrictReader).
bool ReadProgram(TextLineReader& input, Reading reading, MoveSink& sink,
                 MotionWordSpaces spaces = MotionWordSpaces::kKept,
                 std::optional<LengthUnits> mapUnits = std::nullopt);

// Moves that a controller makes on lines the strict reading does not interpret (no G0-G3
// first on the line): what the strict reading would copy uncompensated. Counted up to
// the line the modal reading would refuse, if any.
struct StrictReadingGap {
  std::uint64_t moves = 0;
  std::int64_t firstLine = 0;
};
StrictReadingGap FindStrictReadingGap(TextLineReader& input);

}  // namespace orvane
