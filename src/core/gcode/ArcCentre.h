// The centre of an arc block as a controller works it out: from its radius (R) or its
// centre words (I, J, K), with the checks a controller stops on (an end off its circle,
// a radius too small), whether it is a full circle as the controller takes it, and the
// check the reading adds where its centre hangs on digits the program does not write (an
// R arc back to its start).
#pragma once

#include <cstdint>
#include <optional>

#include "gcode/ModalState.h"
#include "motion/MoveSink.h"
#include "text/Refusal.h"
#include "words/Block.h"

namespace orvane {

// How far an R arc's end may lie from its start and still be its start as the program
// rounds its numbers: half a unit of the last decimal it writes (`decimals`, the most so
// far), within a bound for the units. Also how close to its start an arc's centre lies
// when the arc is one of radius 0.
double RoundingAllowance(int decimals, std::optional<LengthUnits> units);

// Fills `arc`'s centre offsets and turns from `block`, `arc.from`, `arc.to`, its plane
// and direction given, or says why the arc cannot be followed. A full circle (an end at
// most a millionth of a radian ahead of the start, as LinuxCNC takes it) has its end set
// to its start exactly. `arcCenter` is the distance mode of I, J and K (G90.1, G91.1);
// `allowance` the program's rounding. Adds to `notes` kNoteOtherPlaneWord for a zero
// centre word along the linear axis, which is ignored, kNoteZeroRadiusArc for an arc of
// radius 0 back to its start, which moves nowhere (its turns and end are left as they
// were), and kNoteFullCircleOffItsEnd for a full circle whose end as written lies beyond
// `allowance` from its start.
std::optional<Refusal> FindArcCentre(const Block& block, DistanceMode arcCenter, double allowance,
                                     ArcMove& arc, std::uint32_t& notes);

}  // namespace orvane
