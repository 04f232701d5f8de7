// The centre of an arc block as a controller works it out: from its radius (R) or its
// centre words (I, J, K), with the checks a controller stops on (an end off its circle,
// a radius too small) and those the reading adds where the program could be meant two
// ways (an end within the chord tolerance of its start).
#pragma once

#include <optional>
#include <string>

#include "gcode/Block.h"
#include "gcode/ModalState.h"
#include "motion/MoveSink.h"

namespace orvane {

// How far an arc's end may lie from its start and still be its start as the program
// rounds its numbers: half a unit of the last decimal it writes (`decimals`, the most so
// far), within a bound for the units.
double RoundingAllowance(int decimals, std::optional<LengthUnits> units);

struct ArcCentreOutcome {
  std::string refusal;          // why the arc cannot be followed; empty when it can
  bool zeroRadius = false;      // a radius-0 arc back to its start: it moves nowhere
  bool otherPlaneWord = false;  // a zero centre word along the linear axis, ignored
};

// Fills `arc`'s centre offsets and turns from `block`, `arc.from`, `arc.to`, its plane
// and direction given. A full circle's end is set to its start exactly. `arcCenter` is
// the distance mode of I, J and K (G90.1, G91.1); `allowance` the program's rounding.
// On a zero-radius arc the turns and the end are left as they were.
ArcCentreOutcome FindArcCentre(const Block& block, DistanceMode arcCenter, double allowance,
                               ArcMove& arc);

}  // namespace orvane
