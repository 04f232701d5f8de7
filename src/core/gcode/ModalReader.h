// The modal reading: a program read block by block as a controller reads it, in stages
// as a controller runs a block. The program is run first as LinuxCNC runs its language
// (language/ProgramRun.h): the reading gets the lines in the order they run, each with
// its values worked out, assignments and O-words as comments. Each line is read whole
// into words (words/LineLexer.h), the block is checked against the reading's state and
// what it does worked out on a copy (gcode/BlockPlan.h: every refusal is decided there),
// and only then is the copy committed, once, and the move reported to a MoveSink.
// Everything the reading cannot follow exactly is refused with its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/BlockPlan.h"
#include "gcode/MapCoordinatesSink.h"
#include "gcode/ModalState.h"
#include "language/ProgramLines.h"
#include "language/ProgramRun.h"
#include "motion/MoveSink.h"
#include "text/Refusal.h"
#include "text/TextLineReader.h"
#include "words/Block.h"

namespace orvane {

class ModalReader {
 public:
  // `start` is the state before the first line: the power-on state unless a caller
  // knows better (a controller set up with a feed rate, say). `mapUnits`, when given, are
  // the probe map's (its record's); else the map is taken to be in the units of the
  // program's first moves.
  explicit ModalReader(MoveSink& sink, const ModalState& start = {},
                       std::optional<LengthUnits> mapUnits = std::nullopt);
  ModalReader(const ModalReader&) = delete;
  ModalReader& operator=(const ModalReader&) = delete;

  // Reads the next line the program runs, as its run gives it (its text, the program's
  // line it came from, how it was worked out). False once the program was refused (the
  // sink was told).
  bool ReadLine(const ExecutedLine& line);
  // Refuses the program where its run stopped (a value only the controller knows, a
  // loop that does not end, ...).
  void Refuse(const LanguageRefusal& refusal);

 private:
  // Reads, checks, commits and emits one block; the refusal, with nothing committed.
  std::optional<Refusal> ReadBlock(const SourceLine& source);
  void Refuse(Refusal refusal);
  // Tells the sink what the block committed does.
  void Emit(const SourceLine& source, const BlockPlan& plan);
  // Why the line after the program's end must not be sent, if it must not.
  std::optional<Refusal> MoveAfterEnd(std::string_view raw);

  MapCoordinatesSink map_;  // the moves in the probe map's units and coordinates
  MoveSink& sink_;
  ReadingState state_;
  Block block_;
  std::int64_t lineNumber_ = 0;
  bool refused_ = false;
  bool percentFirst_ = false;  // the program opens with a "%" line
};

// Runs the program in `lines` (within `limits`) and reads what it runs with `reader`, then
// the lines after its end, to the end of the file or to the refusal. True when the whole
// program was read.
bool ReadModalProgram(ProgramLines& lines, ModalReader& reader, RunLimits limits = {});
// The same, for the program in `input`, from the power-on state.
bool ReadModalProgram(TextLineReader& input, MoveSink& sink,
                      std::optional<LengthUnits> mapUnits = std::nullopt);

}  // namespace orvane
