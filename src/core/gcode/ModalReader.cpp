#include "gcode/ModalReader.h"

#include <string>

#include "gcode/ProgramMarks.h"
#include "words/GCodeGroups.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

using enum RefusalKind;

bool HasAxisWord(const Block& block) { return block.Has('X') || block.Has('Y') || block.Has('Z'); }

bool GivesArcWords(const Block& block) {
  return block.Has('I') || block.Has('J') || block.Has('K') || block.Has('R');
}

}  // namespace

ModalReader::ModalReader(MoveSink& sink, const ModalState& start,
                         std::optional<LengthUnits> mapUnits)
    : map_(sink), sink_(map_) {
  state_.modal = start;
  state_.mapUnits = mapUnits;
  state_.mapUnitsGiven = mapUnits.has_value();
}

bool ModalReader::ReadLine(std::string_view raw, bool cut) {
  if (refused_) return false;
  ++lineNumber_;
  SourceLine source;
  source.number = lineNumber_;
  source.text = raw;
  ModalState& modal = state_.modal;
  source.incrementalAfter = modal.distance == DistanceMode::kIncremental;
  std::optional<Refusal> refusal;
  if (modal.ended) {
    // The controller stops at the program's end; what follows is copied unread, unless
    // it would move the machine.
    refusal = MoveAfterEnd(raw);
    if (!refusal) {
      sink_.PassThrough(source);
      return true;
    }
  } else if (percentFirst_ && IsPercentLine(raw)) {
    // A program that opens with "%" ends at the next one.
    modal.ended = true;
    modal.endLine = lineNumber_;
    modal.endCode.reset();
    sink_.PassThrough(source);
    return true;
  } else if (cut) {
    refusal = Refused(kControllerStops, "line longer than 255 characters");
  } else if ((lineNumber_ == 1 || (lineNumber_ == 2 && percentFirst_)) &&
             raw.starts_with(kModalOutputMarker)) {
    refusal = Refused(kCompensatedAlready,
                      "this program was already compensated by Orvane (its first line says so)");
  } else {
    refusal = ReadBlock(source);
  }
  if (lineNumber_ == 1) percentFirst_ = IsPercentLine(raw);
  if (!refusal) return true;
  refusal->line = lineNumber_;
  sink_.Refuse(*refusal);
  modal.ended = true;
  refused_ = true;
  return false;
}

std::optional<Refusal> ModalReader::MoveAfterEnd(std::string_view raw) {
  // A line no controller reads moves nothing either.
  if (LexLine(raw, LexMode::kController, block_) || block_.grbl != GrblCommand::kNone) {
    return std::nullopt;
  }
  const ModalState& modal = state_.modal;
  bool arcMode = modal.motion == MotionMode::kArcCW || modal.motion == MotionMode::kArcCCW;
  for (std::size_t k = 0; k < block_.gCount; ++k) {
    const CodeTenths g = block_.gCodes[k];
    if (g == gcode::kRapid || g == gcode::kFeed || g == gcode::kCancelCycle || IsDrillingCycle(g)) {
      arcMode = false;
    }
    if (g == gcode::kArcClockwise || g == gcode::kArcCounterClockwise) arcMode = true;
  }
  if (!HasAxisWord(block_) && !(arcMode && GivesArcWords(block_))) return std::nullopt;
  std::string reason = "move after the end of the program (";
  reason += modal.endCode ? CodeText('M', *modal.endCode) : std::string("%");
  reason += " at line " + std::to_string(modal.endLine) +
            "): grbl runs what a sender keeps streaming, and would cut it uncompensated; "
            "remove the lines after the end";
  return Refused(kAfterEnd, std::move(reason));
}

std::optional<Refusal> ModalReader::ReadBlock(const SourceLine& source) {
  // Read: the line's words, as a controller reads them.
  if (auto refusal = LexLine(source.text, LexMode::kController, block_)) return refusal;
  // Check: the block whole, what it does worked out on a copy of the state.
  BlockPlan plan;
  if (auto refusal = PlanBlock(block_, source.number, state_, plan)) return refusal;
  // Commit, once; then tell what the block does.
  state_ = plan.next;
  map_.SetFrame({state_.toMap, ShiftToStart(state_.modal)});
  Emit(source, plan);
  return std::nullopt;
}

void ModalReader::Emit(const SourceLine& line, const BlockPlan& plan) {
  SourceLine source = line;
  source.notes |= plan.notes;
  source.incrementalAfter = state_.modal.distance == DistanceMode::kIncremental;
  source.words = &block_;
  switch (plan.action) {
    case BlockAction::kCopy:
      sink_.PassThrough(source);
      return;
    case BlockAction::kRapid:
      sink_.Rapid(source, plan.linear);
      return;
    case BlockAction::kFeed:
      sink_.Feed(source, plan.linear);
      return;
    case BlockAction::kArc:
      sink_.Arc(source, plan.arc);
      return;
    case BlockAction::kCycle:
      sink_.Cycle(source, plan.cycle);
      return;
  }
}

bool ReadModalProgram(TextLineReader& input, MoveSink& sink, std::optional<LengthUnits> mapUnits) {
  ModalReader reader(sink, {}, mapUnits);
  std::string line;
  while (input.ReadLine(line)) {
    // A full buffer without a line feed, before the end of the file, is a longer line cut.
    const bool cut =
        line.size() == TextLineReader::kMaxLineChars && line.back() != '\n' && !input.AtEnd();
    if (!reader.ReadLine(line, cut)) return false;
  }
  return true;
}

}  // namespace orvane
