// Stopping grbl so that nothing moves on by itself: a feed hold brings the motion to rest
// without losing the position, a soft reset then drops what grbl still held, and the
// state is read back to say where things stand. Orvane never unlocks grbl by itself:
// what the operator must do before the machine moves again follows from the state read.
#pragma once

#include <optional>
#include <string>

#include "machine/GrblSession.h"
#include "probing/GrblLine.h"

namespace orvane {

struct StopReport {
  std::optional<GrblState> state;  // read back after the reset; nullopt when nothing answered
  std::optional<int> alarm;        // the alarm grbl is in, when it said which
  std::string said;                // what was sent and what grbl answered, for the operator
};

// Stops grbl as above. With the link lost nothing can be sent, and the report says so.
StopReport StopSafely(GrblSession& session, bool linkLost);

// What the operator must do, from what the stop read back, before the machine moves
// again.
std::string AfterStopAdvice(const StopReport& report);

}  // namespace orvane
