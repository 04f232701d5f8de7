#include "gcode/ProgramReading.h"

#include <string>

#include "gcode/GCodeLine.h"
#include "gcode/ModalReader.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

// Counts the moves on lines the strict reading classes as not moving.
class GapSink : public MoveSink {
 public:
  void Rapid(const SourceLine& line, const LinearMove&) override { Move(line); }
  void Feed(const SourceLine& line, const LinearMove&) override { Move(line); }
  void Arc(const SourceLine& line, const ArcMove&) override { Move(line); }
  void Cycle(const SourceLine& line, const DrillingCycle&) override { Move(line); }
  void PassThrough(const SourceLine&) override {}
  void CopiedMove(const SourceLine&, const LinearMove&) override {}
  void Refuse(const Refusal&) override {}

  StrictReadingGap gap;

 private:
  void Move(const SourceLine& line) {
    // As the strict reading reads a line: upper case, block number dropped, blanks kept.
    text_.assign(line.text);
    StripLinePrefix(text_, false);
    LexLine(text_, LexMode::kLenient, words_);
    if (ClassifyMotion(words_) != MotionKind::kOther) return;
    if (gap.moves++ == 0) gap.firstLine = line.number;
  }
  std::string text_;
  Block words_;
};

}  // namespace

bool ReadProgram(TextLineReader& input, Reading reading, MoveSink& sink, MotionWordSpaces spaces,
                 std::optional<LengthUnits> mapUnits) {
  if (reading == Reading::kModal) return ReadModalProgram(input, sink, mapUnits);
  return ReadStrictProgram(input, sink, spaces, mapUnits);
}

StrictReadingGap FindStrictReadingGap(TextLineReader& input) {
  GapSink sink;
  ReadModalProgram(input, sink);
  return sink.gap;
}

}  // namespace orvane
