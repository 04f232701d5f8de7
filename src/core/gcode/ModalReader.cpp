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

// Where the remedy for a line the program's run cannot work out lies: in the program
// (LinuxCNC stops on it too), or in a value or a file only the controller has.
RefusalKind KindOf(LanguageRefusalKind kind) {
  switch (kind) {
    case LanguageRefusalKind::kControllerKnown:
    case LanguageRefusalKind::kExternalSubroutine:
    case LanguageRefusalKind::kRunaway:
    case LanguageRefusalKind::kUnreadable:
      return kNotFollowed;
    case LanguageRefusalKind::kSyntax:
    case LanguageRefusalKind::kArithmetic:
    case LanguageRefusalKind::kParameter:
    case LanguageRefusalKind::kFlow:
    case LanguageRefusalKind::kLineTooLong:
      break;
  }
  return kControllerStops;
}

}  // namespace

ModalReader::ModalReader(MoveSink& sink, const ModalState& start,
                         std::optional<LengthUnits> mapUnits)
    : map_(sink), sink_(map_) {
  state_.modal = start;
  state_.mapUnits = mapUnits;
  state_.mapUnitsGiven = mapUnits.has_value();
}

bool ModalReader::ReadLine(const ExecutedLine& line) {
  if (refused_) return false;
  lineNumber_ = line.number;
  const std::string_view raw = line.text;
  const bool cut = line.cut;
  SourceLine source;
  source.number = lineNumber_;
  source.text = raw;
  if (line.kind != ExecutedKind::kAsWritten) source.notes |= kNoteRanLanguage;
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
  Refuse(std::move(*refusal));
  return false;
}

void ModalReader::Refuse(Refusal refusal) {
  if (refused_) return;
  sink_.Refuse(refusal);
  state_.modal.ended = true;
  refused_ = true;
}

void ModalReader::Refuse(const LanguageRefusal& refusal) {
  Refuse(Refusal{KindOf(refusal.kind), refusal.line, refusal.text});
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
  // A value worked out has the digits its double needs, not those the program's author
  // writes: how finely the program writes its coordinates is told by its own numbers.
  if (source.notes & kNoteRanLanguage) block_.decimals = 0;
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

bool ReadModalProgram(ProgramLines& lines, ModalReader& reader, RunLimits limits) {
  ProgramRun run(lines, limits);
  ExecutedLine line;
  while (run.Next(line)) {
    if (!reader.ReadLine(line)) return false;
  }
  if (run.refusal()) {
    reader.Refuse(*run.refusal());
    return false;
  }
  // What follows the end goes on unread, unless it would move the machine.
  while (run.NextAfterEnd(line)) {
    if (!reader.ReadLine(line)) return false;
  }
  return true;
}

bool ReadModalProgram(TextLineReader& input, MoveSink& sink, std::optional<LengthUnits> mapUnits) {
  FileProgramLines lines(input);
  ModalReader reader(sink, {}, mapUnits);
  return ReadModalProgram(lines, reader);
}

}  // namespace orvane
