// A MoveSink that writes each event as one short line of text, so that tests compare a
// reading's whole output with an expected text.
#pragma once

#include <optional>
#include <string>

#include "compensate/WordsOut.h"
#include "gcode/ModalReader.h"
#include "motion/MoveSink.h"
#include "text/Number.h"

namespace orvane::testing {

class RecordingSink : public MoveSink {
 public:
  void Rapid(const SourceLine& line, const LinearMove& move) override { Linear("G0", line, move); }
  void Feed(const SourceLine& line, const LinearMove& move) override { Linear("G1", line, move); }
  void Arc(const SourceLine& line, const ArcMove& arc) override {
    Begin(line, arc.clockwise ? "G2" : "G3");
    for (double v : arc.to) Number(v);
    // The centre, absolute: the plane's first and second axis.
    const PlaneAxes axes = AxesOf(arc.plane);
    text += " C";
    Number(arc.from[axes.first] + arc.centerOffsetFirst);
    Number(arc.from[axes.second] + arc.centerOffsetSecond);
    if (arc.plane != ArcPlane::kXY) text += arc.plane == ArcPlane::kZX ? " ZX" : " YZ";
    if (arc.turns != 1) {
      text += " P";
      AppendInteger(text, arc.turns);
    }
    End(line, MoveShape::kArc);
  }
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override {
    Begin(line, "CYCLE");
    text += ' ';
    text += CodeText('G', cycle.cycle);
    Number(cycle.x);
    Number(cycle.y);
    if (cycle.stepX != 0.0 || cycle.stepY != 0.0) {
      text += " step";
      Number(cycle.stepX);
      Number(cycle.stepY);
    }
    if (cycle.repeats != 1) {
      text += " L";
      AppendInteger(text, cycle.repeats);
    }
    if (cycle.riseFirst) text += " rise";
    text += " travel";
    Number(cycle.firstTravel);
    text += " R";
    Number(cycle.retractPlane);
    text += " Z";
    Number(cycle.bottom);
    text += " clear";
    Number(cycle.clear);
    if (cycle.dwell) {
      text += " P";
      Number(*cycle.dwell);
    }
    if (cycle.peck) {
      text += " Q";
      Number(*cycle.peck);
      text += " by";
      Number(cycle.peckClearance);
    }
    End(line, MoveShape::kCycle);
  }
  void PassThrough(const SourceLine& line) override {
    Begin(line, "COPY");
    End(line, std::nullopt);
  }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override {
    Linear("COPY MOVE", line, move);
  }
  void Refuse(const Refusal& why) override {
    refusal = why;
    text += "REFUSED ";
    AppendInteger(text, why.line);
    text += ": ";
    text += why.text;
    text += '\n';
  }

  std::string text;
  std::optional<Refusal> refusal;  // the last one, whole

 private:
  void Linear(const char* name, const SourceLine& line, const LinearMove& move) {
    Begin(line, name);
    for (const auto& axis : {move.to.x, move.to.y, move.to.z}) {
      if (axis) {
        Number(*axis);
      } else {
        text += " ?";
      }
    }
    // A copied move goes out as written, with no words of its own; a feed that stands for
    // an arc of radius 0 keeps the arc's.
    std::optional<MoveShape> shape = MoveShape::kStraight;
    if (std::string_view(name) == "COPY MOVE") shape.reset();
    if (line.notes & kNoteZeroRadiusArc) shape = MoveShape::kArc;
    End(line, shape);
  }
  void Begin(const SourceLine& line, const char* name) {
    AppendInteger(text, line.number);
    text += ' ';
    text += name;
  }
  // The words the writer would send with the move, as `shape` (none for a copied line).
  void End(const SourceLine& line, std::optional<MoveShape> shape) {
    WordsOut words;
    if (shape && line.words != nullptr) CollectWordsOut(*line.words, *shape, words);
    if (!words.carried.empty()) text += " [" + words.carried.substr(1) + "]";
    if (!words.trailing.empty()) text += " then[" + words.trailing.substr(1) + "]";
    if (line.incrementalAfter) text += " inc";
    if (line.notes & kNoteMachineCoordinates) text += " machine";
    if (line.notes & kNoteHome) text += " home";
    if (line.notes & kNoteToolChange) text += " tool";
    if (line.notes & kNoteToolLength) text += " length";
    if (line.notes & kNoteCopiedMove) text += " copied";
    if (line.notes & kNoteOtherPlaneWord) text += " other-plane-word";
    if (line.notes & kNoteGrblCommand) text += " grbl";
    if (line.notes & kNoteNoFeedRate) text += " no-feed-rate";
    if (line.notes & kNoteClearingFeed) text += " clearing";
    if (line.notes & kNoteZeroRadiusArc) text += " zero-radius";
    if (line.notes & kNoteNestedComment) text += " nested-comment";
    if (line.notes & kNoteAtHomeHeight) text += " at-home-height";
    if (line.notes & kNoteOffset) text += " offset";
    if (line.notes & kNoteRanLanguage) text += " ran";
    if (line.notes & kNoteFullCircleOffItsEnd) text += " full-circle-off-its-end";
    text += '\n';
  }
  // Shortest form that tells values apart in tests: up to 4 decimals, zeros trimmed.
  void Number(double v) {
    std::string s = FormatFixed(v, 4);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    text += ' ';
    text += s;
  }
};

// The events of the modal reading of `program`, from the state `start`, up to its
// refusal.
inline std::string ReadModalEvents(std::string_view program, const ModalState& start) {
  RecordingSink sink;
  ModalReader reader(sink, start);
  TextProgramLines lines(program);
  ReadModalProgram(lines, reader);
  return sink.text;
}

}  // namespace orvane::testing
