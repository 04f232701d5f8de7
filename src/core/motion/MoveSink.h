// What a reading of a program tells the stages after it: each move in absolute
// coordinates of the program's own units, each line copied as written, or the line at
// which the program must be refused. Both readings (the strict one, of G0-G3 lines only,
// and the modal one, as a controller reads) tell it; the writer, Browse's scan and the
// tests consume it, and none of them knows how the program was read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/Refusal.h"
#include "words/Block.h"
#include "words/GCodeGroups.h"

namespace orvane {

// A point of the tool whose axes may not be known yet (before the program gives them,
// or after a move in machine coordinates or a return to home).
struct AxisPoint {
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> z;

  bool AllKnown() const { return x && y && z; }
};

// Facts about a line that the operator is told about in the report.
enum LineNote : std::uint32_t {
  kNoteNone = 0,
  kNoteMachineCoordinates = 1U << 0,  // G53: copied, its axes unknown afterwards
  kNoteHome = 1U << 1,                // G28/G30: copied, the machine goes to a stored position
  kNoteToolChange = 1U << 2,          // M6 or T: the map assumes the same Z zero
  kNoteToolLength = 1U << 3,          // G43/G49: the same
  // A line that may move the machine but goes out as written, not following the
  // surface (the strict reading's copied moves), or a cut that goes out without its Z
  // (the strict reading's, while Z is unknown): the operator is warned.
  kNoteCopiedMove = 1U << 4,
  // What the modal reading takes as a controller runs it, each reported to the operator:
  kNoteOtherPlaneWord = 1U << 5,  // a zero arc word of another plane (K0 on G17), ignored
  kNoteGrblCommand = 1U << 6,     // a grbl system command line ($H, $X ...), copied
  kNoteNoFeedRate = 1U << 7,      // the first feed move with no feed rate in force
  kNoteClearingFeed = 1U << 8,    // a feed above the work's top from a place not known yet
  kNoteZeroRadiusArc = 1U << 9,   // an arc of radius 0 back to its start: it moves nowhere
  kNoteNestedComment = 1U << 10,  // a comment holding parentheses, read as one comment
  kNoteUnitsChange = 1U << 11,    // G20/G21 after the first move: later moves convert
  // A move across at the height a return home left Z (G28, G30, G53 Z): copied as written,
  // above the work.
  kNoteAtHomeHeight = 1U << 12,
  // An offset the program sets relative to where it is (G92, G52, G10 L20) or undoes
  // (G92.1, G92.2, G92.3), followed: copied, the moves after it looked up in the
  // coordinates the program started in.
  kNoteOffset = 1U << 13,
  // An offset line whose Z names where the tool stands (G92, G10 L20): written with the Z
  // the compensation raised the tool by added, so that it sets the program's offset.
  kNoteZWhereToolStands = 1U << 14,
  // A line of LinuxCNC's language, written as it ran: its values worked out, or an
  // assignment or O-word as a comment.
  kNoteRanLanguage = 1U << 15,
  // An arc whose end, as written, lies off its start by more than the program's rounding
  // but within a millionth of a radian of it about its centre: LinuxCNC and grbl cut it as
  // a full circle, and so is it followed; a far centre makes that circle a wide one.
  kNoteFullCircleOffItsEnd = 1U << 16,
};

// Moves are told in the probe map's units and in the coordinates in force when the
// program started. A number written for a line is the one told multiplied by `scale`, into
// the units in force at the line (1 unless the program changed its units part-way), less
// `shift` along its axis, the offsets the program has set since it started (G92, G52,
// G10 L20), into the coordinates in force there.
struct OutputFrame {
  double scale = 1.0;
  std::array<double, 3> shift{};  // X, Y, Z, in the line's units

  double Written(int axis, double value) const {
    return value * scale - shift[static_cast<std::size_t>(axis)];
  }
};

// What every event carries about its source line.
struct SourceLine {
  std::int64_t number = 0;  // 1-based line number in the program
  // The line as it goes out when copied (the strict reading has cleaned it up), line
  // feed included when it had one.
  std::string_view text;
  std::uint32_t notes = kNoteNone;
  // True when the program is in incremental distance mode (G91) once this line is
  // done: compensated moves are written absolute, so the writer switches back after
  // them.
  bool incrementalAfter = false;
  // How the numbers written for this line are made from the moves told (OutputFrame).
  OutputFrame output;
  // The line's words as the reading read them, for the writer to choose those that go
  // out with a move (compensate/WordsOut.h); null for a line read as no words.
  const Block* words = nullptr;
};

// A straight move at rapid or feed rate. `from` is where the tool stands; `to` has
// every axis of `from` that the line does not change.
struct LinearMove {
  AxisPoint from;
  AxisPoint to;
};

enum class ArcPlane : std::int32_t {
  kXY,  // G17: first axis X, second Y, linear axis Z
  kZX,  // G18: first axis Z, second X, linear axis Y
  kYZ,  // G19: first axis Y, second Z, linear axis X
};

// Indices (0 X, 1 Y, 2 Z) of a plane's first, second and linear axis.
struct PlaneAxes {
  int first, second, linear;
};

inline PlaneAxes AxesOf(ArcPlane plane) {
  switch (plane) {
    case ArcPlane::kZX:
      return {2, 0, 1};
    case ArcPlane::kYZ:
      return {1, 2, 0};
    case ArcPlane::kXY:
      break;
  }
  return {0, 1, 2};
}

// A circular (or helical) move; `from` and `to` are fully known.
struct ArcMove {
  double from[3] = {0, 0, 0};  // X, Y, Z
  double to[3] = {0, 0, 0};
  // The centre relative to `from`, along the plane's first and second axis (what I and J
  // give in the XY plane).
  double centerOffsetFirst = 0.0;
  double centerOffsetSecond = 0.0;
  ArcPlane plane = ArcPlane::kXY;
  bool clockwise = true;   // seen from the positive end of the linear axis
  std::int64_t turns = 1;  // P: 1 for the arc itself, each further one a full turn first
};

// One block of a drilling cycle (G73, G81, G82, G83, G85, G89) in the XY plane, every
// level absolute in the program's units, as the controller works them out from the
// block and its modal state. The moves it makes of them are in motion/CycleMoves.h.
struct DrillingCycle {
  CodeTenths cycle = gcode::kDrill;  // its G code
  AxisPoint from;                    // the tool before the block; its Z is known
  // Each repeat first steps by (stepX, stepY), then drills: under G90 (x, y) is the hole
  // and the step is 0; under G91 (x, y) is where the tool stands and the step is the
  // block's X and Y.
  double x = 0.0;
  double y = 0.0;
  double stepX = 0.0;
  double stepY = 0.0;
  std::int64_t repeats = 1;  // L
  // Below the R plane the tool first rises straight to it, where it stands.
  bool riseFirst = false;
  // The height of the traverse to the first hole: the tool's own when above R, else
  // `clear`; each later hole is reached at `clear`. The tool then goes down to R.
  double firstTravel = 0.0;
  double retractPlane = 0.0;  // R
  double bottom = 0.0;        // Z
  // Where each hole ends: R (G99), or the height at which the cycle began when that is
  // higher (G98).
  double clear = 0.0;
  std::optional<double> dwell;  // G82, G89: seconds at the bottom (P)
  std::optional<double> peck;   // G73, G83: the depth of each peck (Q)
  // G73 backs off by this after each peck, G83 goes back down to this above the depth
  // reached; the controller's fixed distance in the program's units.
  double peckClearance = 0.0;
};

class MoveSink {
 public:
  virtual ~MoveSink() = default;
  virtual void Rapid(const SourceLine& line, const LinearMove& move) = 0;
  virtual void Feed(const SourceLine& line, const LinearMove& move) = 0;
  virtual void Arc(const SourceLine& line, const ArcMove& arc) = 0;
  virtual void Cycle(const SourceLine& line, const DrillingCycle& cycle) = 0;
  // A line that moves nothing the reading must follow, or that is copied as written on
  // purpose (G53, G28, G30, grbl's $H, an arc of radius 0); `line.notes` says which.
  virtual void PassThrough(const SourceLine& line) = 0;
  // A move the reading follows but cannot compensate (the strict reading's arc without
  // a centre, or from a position not fully known): it goes out as written, and the tool
  // ends at `move.to` as far as that is known. The preview draws it straight when both
  // ends are known.
  virtual void CopiedMove(const SourceLine& line, const LinearMove& move) = 0;
  // The program cannot be followed: nothing of it may reach the machine. No event
  // follows a refusal.
  virtual void Refuse(const Refusal& refusal) = 0;
};

}  // namespace orvane
