// The controller's settings that persist from block to block, one field per modal
// group, and where the tool stands. A default-constructed state is the power-on state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "geom/LengthUnits.h"
#include "motion/MoveSink.h"
#include "words/GCodeGroups.h"

namespace orvane {

enum class MotionMode : std::int32_t {
  kNone,    // G80: axis words alone are an error
  kRapid,   // G0
  kFeed,    // G1
  kArcCW,   // G2
  kArcCCW,  // G3
  kCycle,   // a drilling cycle; which one in ModalState::cycle
};

enum class DistanceMode : std::int32_t { kAbsolute, kIncremental };  // G90, G91

// The plane a code of the plane group selects, and back.
inline ArcPlane PlaneOf(CodeTenths code) {
  if (code == gcode::kPlaneZX) return ArcPlane::kZX;
  if (code == gcode::kPlaneYZ) return ArcPlane::kYZ;
  return ArcPlane::kXY;
}

inline CodeTenths PlaneCode(ArcPlane plane) {
  switch (plane) {
    case ArcPlane::kZX:
      return gcode::kPlaneZX;
    case ArcPlane::kYZ:
      return gcode::kPlaneYZ;
    case ArcPlane::kXY:
      break;
  }
  return gcode::kPlaneXY;
}

// A length along each of X, Y and Z.
using AxisLengths = std::array<double, 3>;

struct ModalState {
  MotionMode motion = MotionMode::kRapid;  // group 1; G0 until a program says otherwise
  CodeTenths cycle = 0;                    // G81, G82, ... in tenths while motion is kCycle
  ArcPlane plane = ArcPlane::kXY;          // group 2: G17, G18, G19
  DistanceMode distance = DistanceMode::kAbsolute;      // group 3: G90, G91
  DistanceMode arcCenter = DistanceMode::kIncremental;  // group 4: G90.1, G91.1 (I J K)
  bool feedPerRevolution = false;  // group 5: G94 (per minute), G95 (per revolution)
  std::optional<double> feed;      // F, in force until the program gives another
  // Group 6: G20, G21; nullopt until the program states one (the controller's own units
  // then apply, which the reading cannot know). Stays the program's own.
  std::optional<LengthUnits> units;
  CodeTenths workOffset = gcode::kWorkSystems[0];  // group 12: G54 ... G59.3
  bool cutterCompensation = false;                 // group 7: G41/G42 on, G40 off
  // Group 10: G98 (true: back to the start Z), G99 (false: to the R plane); unset until
  // the program says, as the controller's own setting then applies.
  std::optional<bool> retractToStart;
  // Drilling-cycle words as written, which stay in force for the following blocks of
  // the same cycle; a block that starts a cycle (or another one) must give them again.
  std::optional<double> cycleBottom;   // Z
  std::optional<double> cycleRetract;  // R
  std::optional<double> cycleDwell;    // P
  std::optional<double> cyclePeck;     // Q
  // The Z at which the drilling cycles began: G98 returns there, and under G91 R counts
  // from it. It holds from cycle to cycle until a motion mode that is no cycle.
  std::optional<double> cycleInitialLevel;

  // Offsets the program sets relative to where it is, in the units in force. A point's
  // coordinates in those in force when the program started are its own plus `shift` plus
  // `workShift` (ShiftToStart).
  // The axis offset of G92 and G52 (one register on LinuxCNC), as this program set it; 0
  // until it does, the reading taking none in force before it.
  AxisLengths shift{};
  bool ownShift = false;  // the program has set one with G92 or G52: G92.1 undoes its own
  // What G92.3 restores: the offset G92, G52 or G92.1 last stored; nullopt while the
  // stored one is from before the program.
  std::optional<AxisLengths> storedShift;
  // How far G10 L20 has moved the active work system's offset since the program started.
  AxisLengths workShift{};

  AxisPoint position;  // programmed position, absolute, the program's units
  // Z is not known but stands where G28 or G30 (or G53 with Z alone) put it: at home, above
  // the work on every machine that homes Z upwards.
  bool zAtHome = false;
  bool hasMoved = false;  // a move was made: the work offset is settled
  // A move before the program stated its units gave a length other than 0: the units are
  // settled (the controller's own, which the reading cannot know). Moves to 0 or by 0
  // mean the same in either unit.
  bool lengthBeforeUnits = false;
  bool ended = false;  // M2, M30 or the closing "%" was read: the controller reads no further
  // Where the program ended: the line, and its M2 or M30; nullopt for a closing "%".
  std::int64_t endLine = 0;
  std::optional<CodeTenths> endCode;
};

// What a point's coordinates gain to be those in force when the program started.
inline AxisLengths ShiftToStart(const ModalState& state) {
  return {state.shift[0] + state.workShift[0], state.shift[1] + state.workShift[1],
          state.shift[2] + state.workShift[2]};
}

}  // namespace orvane
