// What the strict reading takes as fixed for a whole program, and the codes that change
// it. The strict reading reads every G0-G3 line as an absolute move in the XY plane, its
// arc centre (I, J) relative to the start, in the units and work coordinate system of
// the first move, with no offset, rotation or cutter radius compensation set by the
// program and feed rates per minute. A code that changes one of these, wherever it
// stands (a line of its own, a copied line, the motion line itself), is followed here,
// so that the reading refuses the move it would misread instead of writing it wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/GCodeLine.h"
#include "geom/LengthUnits.h"
#include "text/Refusal.h"
#include "words/Block.h"
#include "words/GCodeGroups.h"

namespace orvane {

class StrictAssumptions {
 public:
  // Takes note of the codes on one line, its words read as a controller reads codes
  // (LexMode::kLenientCompact: "G 91" is G91), comments left out.
  void See(const Block& codes, std::int64_t lineNumber);

  // Why a G0-G3 line of `kind` that moves the tool (the line last seen) would be
  // misread, if it would. The first such line settles the units and the work coordinate
  // system the program's moves are read in.
  std::optional<Refusal> CheckMove(MotionKind kind, std::int64_t lineNumber);

  // The units the first move settled (every move is read in them); nullopt before it, or
  // when the program had stated none by then.
  std::optional<LengthUnits> SettledUnits() const;
  // The units the last line seen leaves in force; nullopt while the program states none.
  std::optional<LengthUnits> UnitsInForce() const;

 private:
  // A modal code in force and the line that set it; line 0 when it is the state the
  // reading assumes from the start.
  struct InForce {
    CodeTenths code = 0;
    std::int64_t line = 0;
  };

  void SeeG(CodeTenths code, std::optional<double> lWord, std::int64_t lineNumber);

  static constexpr CodeTenths kUnstated = -1;  // no code of the group yet

  InForce distance_{gcode::kAbsolute};               // G91 changes it
  InForce plane_{gcode::kPlaneXY};                   // G18, G19
  InForce arcCentre_{gcode::kArcCentreIncremental};  // G90.1
  InForce units_{kUnstated};                         // G20, G21
  InForce workSystem_{gcode::kWorkSystems[0]};       // G55 ... G59.3
  InForce rotation_{gcode::kRotationCancel};         // G68
  InForce feedMode_{gcode::kPerMinute};              // G93 (G95 reads as G94 does)
  InForce cutter_{gcode::kCutterOff};                // G41, G42, G41.1, G42.1
  // The first offset the program sets (G92 and its variants, G52, G10 L2/L20): from then
  // on no move is read in the coordinates the surface was probed in.
  std::string offset_;
  std::int64_t offsetLine_ = 0;
  bool machineCoordinates_ = false;  // G53 on the line last seen
  std::vector<CodeTenths> gCodes_;   // the G codes of the line being seen

  // The units and work coordinate system in force at the first move, and its line.
  bool settled_ = false;
  InForce settledUnits_;
  InForce settledWorkSystem_;
  std::int64_t firstMoveLine_ = 0;
};

}  // namespace orvane
