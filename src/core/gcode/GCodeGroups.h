// The G codes both readings know, each with its modal group: the one table that says
// which codes set which of the controller's settings. What a reading does with a group
// (follow it, refuse it, or watch it for a move it would misread) is that reading's own.
#pragma once

#include <cstdint>
#include <optional>

#include "gcode/Block.h"

namespace orvane {

// The values only tell groups apart.
enum class GCodeGroup : std::int32_t {
  kMotion,       // G0 G1 G2 G3 and the canned cycles
  kCancelCycle,  // G80: a motion code of the same block wins over it, as on a controller
  kPlane,        // G17 G18 G19
  kDistance,     // G90 G91
  kArcCenter,    // G90.1 G91.1
  kFeedMode,     // G93 G94 G95
  kUnits,        // G20 G21
  kCutter,       // G40 G41 G42 G41.1 G42.1
  kToolLength,   // G43 G43.1 G49
  kRetract,      // G98 G99
  kWorkOffset,   // G54 ... G59.3
  kPathControl,  // G61 G61.1 G64
  kNonModal,     // G4 G10 G28 G28.1 G30 G30.1 G53
  kShift,        // G52 G92 G92.1 G92.2 G92.3: an offset over the work coordinates
  kRotation,     // G68 G69
  kCount,
};

// The group of a G code in tenths (G91.1 is 911), or nullopt for a code neither reading
// knows.
std::optional<GCodeGroup> GroupOfG(CodeTenths code);

// G81, G82, G83, G73, G85 and G89: the canned cycles the modal reading follows.
bool IsDrillingCycle(CodeTenths code);

// G74, G76, G84, G86, G87 and G88: canned cycles no reading follows.
bool IsOtherCannedCycle(CodeTenths code);

}  // namespace orvane
