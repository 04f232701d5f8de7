// The strict reading: only lines whose first word is G0-G3 move the tool, and of them
// only X, Y, Z, I and J are read (arcs in the XY plane, I and J relative to the start).
// Every other line goes out as written. A copied line that names X, Y or Z leaves those
// axes unknown (every axis after G28 or G30), so that no later move is split from a
// point the machine has left. A G0-G3 line that moves while a code has changed what the
// reading assumes of it (StrictAssumptions: G91, G18, G20/G21, G92, ...) refuses the
// program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/GCodeLine.h"
#include "gcode/MapCoordinatesSink.h"
#include "gcode/StrictAssumptions.h"
#include "motion/MoveSink.h"
#include "text/TextLineReader.h"

namespace orvane {

// Where the strict reading looks for a line's motion word. The writer reads a line with
// its spaces still in: "G 1 X5" is no move, and goes out as written. Browse's scan
// removes every space first: there "G 1 X5" is a feed move, and the extent has it.
enum class MotionWordSpaces { kKept, kRemoved };

class StrictReader {
 public:
  // `mapUnits`, when given, are the probe map's (its record's): the moves, read in the
  // units of the program's first move, are told in them. Else the map is in those units.
  explicit StrictReader(MoveSink& sink, MotionWordSpaces spaces = MotionWordSpaces::kKept,
                        std::optional<LengthUnits> mapUnits = std::nullopt)
      : map_(sink), sink_(map_), spaces_(spaces), mapUnits_(mapUnits) {}

  // Reads one line of the program, `lineNumber` its text line from 1. False once the
  // program is refused (the sink was told; nothing follows).
  bool ReadLine(std::string_view raw, std::int64_t lineNumber);

 private:
  // Why the line last read would be misread, if it would.
  std::optional<Refusal> CheckAssumptions(std::int64_t lineNumber);
  // Each false when the move is refused.
  bool ReadLinear(const SourceLine& source, const GCodeLine& line);
  bool ReadArc(SourceLine& source, const GCodeLine& line);
  // The line goes out as written; the axes it names are unknown from here on.
  void Copy(SourceLine& source, bool x, bool y, bool z);
  void TakeKnown(const GCodeLine& line);
  // Why a cut below Z 0 given where X or Y is not known is refused.
  Refusal CutWherePlaceUnknown() const;
  // Tells the sink, and reads no further.
  void Refuse(Refusal refusal, std::int64_t lineNumber);

  MapCoordinatesSink map_;  // the moves in the probe map's units
  MoveSink& sink_;
  const MotionWordSpaces spaces_;
  const std::optional<LengthUnits> mapUnits_;
  AxisPoint position_;  // the program's tool after the lines so far
  std::string text_;    // the line, cleaned up in place
  Block words_;         // its words, read leniently
  Block codes_;         // its words read as a controller reads codes (blanks dropped)
  StrictAssumptions assumptions_;
  // The last copied line that named X or Y, after which the tool is where the strict
  // reading cannot say; 0 for none.
  std::int64_t placeLostAt_ = 0;
  bool refused_ = false;
};

// Reads `input` to its end the strict way, or to a refusal. True when the whole program
// was read.
bool ReadStrictProgram(TextLineReader& input, MoveSink& sink,
                       MotionWordSpaces spaces = MotionWordSpaces::kKept,
                       std::optional<LengthUnits> mapUnits = std::nullopt);

}  // namespace orvane
