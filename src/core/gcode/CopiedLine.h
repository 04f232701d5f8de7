// What a line that goes out as written does to the position the reading keeps.
//
// A copied line that names X, Y or Z can still move the machine, in ways the reading does
// not follow: a move that relies on an earlier motion word ("X5 Y5"), a motion word after
// another word ("G90 G1 X5"), a move in machine coordinates (G53), a tool length offset
// (G43 Z15 H1), a coordinate system set (G92). The axes it names are unknown afterwards.
// G28 and G30 send the machine to a stored position: every axis is unknown afterwards.
#pragma once

#include "words/Block.h"

namespace orvane {

struct AxisSet {
  bool x = false;
  bool y = false;
  bool z = false;
  bool Any() const { return x || y || z; }
};

// The axes whose letters stand in a line's words (comments are none of them).
AxisSet AxesNamed(const Block& block);

// True when a line's words hold a G28 or G30.
bool GoesToStoredPosition(const Block& block);

}  // namespace orvane
