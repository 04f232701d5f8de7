// The modal reading: a program read block by block as a controller reads it, each block
// lexed whole, checked against the modal state, and only then committed and reported to
// a MoveSink. Everything the reading cannot follow exactly is refused with its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/MapUnitsSink.h"
#include "gcode/ModalState.h"
#include "motion/MoveSink.h"
#include "text/Refusal.h"
#include "text/TextLineReader.h"
#include "words/Block.h"

namespace orvane {

class ModalReader {
 public:
  // `start` is the state before the first line: the power-on state unless a caller
  // knows better (a controller set up with a feed rate, say).
  explicit ModalReader(MoveSink& sink, const ModalState& start = {})
      : units_(sink), sink_(units_), state_(start) {}
  ModalReader(const ModalReader&) = delete;
  ModalReader& operator=(const ModalReader&) = delete;

  // Reads the next line of the program. `cut` is true when the line reader had to cut
  // a longer text line. False once the program was refused (the sink was told).
  bool ReadLine(std::string_view raw, bool cut = false);

 private:
  // Each returns the refusal, or nullopt when the block was committed.
  std::optional<Refusal> ReadBlock(const SourceLine& source);
  std::optional<Refusal> ReadLinear(const SourceLine& source, ModalState& next, bool rapid);
  std::optional<Refusal> ReadArc(const SourceLine& source, ModalState& next);
  // An arc of radius 0 back to its start: it moves nowhere.
  std::optional<Refusal> ZeroRadiusArc(const SourceLine& source, ModalState& next,
                                       const AxisPoint& target);
  // Why the line after the program's end must not be sent, if it must not.
  std::optional<Refusal> MoveAfterEnd(std::string_view raw);
  std::optional<Refusal> ReadCycle(const SourceLine& source, ModalState& next);
  // The absolute target of the block's axis words from `next`'s distance mode.
  std::optional<Refusal> Target(const ModalState& next, AxisPoint& target) const;
  // The words of the block that the move does not consume.
  void CollectWords(bool arc, bool cycle);

  MapUnitsSink units_;  // the moves in the units of the program's first ones
  MoveSink& sink_;
  std::optional<LengthUnits> mapUnits_;  // the units of the first move, the probe map's
  ModalState state_;
  Block block_;
  std::int64_t lineNumber_ = 0;
  bool refused_ = false;
  bool percentFirst_ = false;  // the program opens with a "%" line
  int decimals_ = 0;           // the most decimals the program's coordinates had so far
  bool noFeedRateNoted_ = false;
  std::string carried_;
  std::string trailing_;
};

// Reads `input` to its end, or to the refusal. True when the whole program was read.
bool ReadModalProgram(TextLineReader& input, MoveSink& sink);

}  // namespace orvane
