#include "compensate/Compensator.h"

#include <algorithm>

#include "gcode/ProgramMarks.h"
#include "motion/ArcChords.h"
#include "motion/CycleMoves.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kDecimals = 6;  // digits after the point, as in every compensated line

double Known(const std::optional<double>& value) { return value ? *value : kUnset; }

// Reported, and warned of: a far centre makes the circle a wide one, which a short arc as
// written never meant.
constexpr std::string_view kFullCirclesOffTheirEnd =
    "arcs ending off their start but within a millionth of a radian of it, cut as full "
    "circles as LinuxCNC and grbl cut them: check them in the preview";

// The numbers of a line the program's run worked out go out short.
NumbersOut NumbersOf(const SourceLine& line) {
  return (line.notes & kNoteRanLanguage) != 0 ? NumbersOut::kShortened : NumbersOut::kAsWritten;
}

Point3 ToPoint(const AxisPoint& p) { return {Known(p.x), Known(p.y), Known(p.z)}; }

// " X1.000000": the coordinate along `axis` (0 X, 1 Y, 2 Z) as `frame` writes it.
void AppendCoordinate(std::string& out, const OutputFrame& frame, int axis, double value) {
  out += ' ';
  out += static_cast<char>('X' + axis);
  AppendFixed(out, frame.Written(axis, value), kDecimals);
}

// Up to kDecimals digits after the point, without the zeros that end them: a dwell's P
// as a program writes it ("P0.5", "P2").
void AppendShort(std::string& out, double value) {
  std::string text = FormatFixed(value, kDecimals);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  out += text;
}

void AppendKind(std::string& out, const CompensationReport::Kind& kind, std::string_view what) {
  if (kind.count == 0) return;
  AppendInteger(out, static_cast<std::int64_t>(kind.count));
  out += ' ';
  out += what;
  out += kind.firstLines.size() == 1 ? " (line " : " (lines ";
  for (std::size_t k = 0; k < kind.firstLines.size(); ++k) {
    if (k > 0) out += ", ";
    AppendInteger(out, kind.firstLines[k]);
  }
  if (kind.count > kind.firstLines.size()) out += ", ...";
  out += ")\n";
}

// "N WHAT (first at line L)\n", or nothing for a kind that did not occur.
void AppendWarning(std::string& out, const CompensationReport::Kind& kind, std::string_view what) {
  if (kind.count == 0) return;
  AppendInteger(out, static_cast<std::int64_t>(kind.count));
  out += ' ';
  out += what;
  out += " (first at line ";
  AppendInteger(out, kind.firstLines.front());
  out += ")\n";
}

}  // namespace

void CompensationReport::Kind::Add(std::int64_t line) {
  ++count;
  if (firstLines.size() < kLinesShown) firstLines.push_back(line);
}

std::string CompensationReport::Summary() const {
  std::string out;
  AppendInteger(out, static_cast<std::int64_t>(compensated));
  out += " moves compensated\n";
  AppendKind(out, machineCoordinates, "G53 moves copied unchanged");
  AppendKind(out, home, "G28/G30 moves copied unchanged");
  AppendKind(out, toolChange,
             "tool changes (the map assumes the same Z zero: where a new tool's Z zero is set "
             "again, run what follows the change with that place as Z Zero At, --zero-at X,Y)");
  AppendKind(out, toolLength, "tool length offsets (the map assumes the same Z zero)");
  AppendKind(out, beyondProbedArea, "moves beyond the probed area, heights clamped");
  AppendKind(out, copied, "moves copied without compensation");
  AppendKind(out, otherPlaneWords,
             "arc words of another plane (K0 on a G17 arc, J0 on G18, I0 on G19) ignored, as "
             "grbl does");
  AppendKind(out, grblCommands,
             "grbl system commands copied ($H and $J= leave the position unknown)");
  AppendKind(out, noFeedRate,
             "feed move with no feed rate in force: the controller stops there unless one is set");
  AppendKind(out, clearingFeeds,
             "feed moves above the work's top from a place not known yet, raised by the highest "
             "probed height as rapids are");
  AppendKind(out, zeroRadiusArcs,
             "arcs of radius 0 kept where the tool stands: they move nowhere (LinuxCNC refuses "
             "them)");
  AppendKind(out, nestedComments,
             "comments holding parentheses read as one comment, copied as written (LinuxCNC "
             "refuses such lines)");
  AppendKind(out, unitsChanges,
             "changes of units: heights looked up in the probe map's units, each move written "
             "in the units in force at its line");
  AppendKind(out, atHomeHeight,
             "moves across at the height a return home (G28, G30, G53 Z) left Z, copied as "
             "written, above the work");
  AppendKind(out, offsets,
             "offsets the program sets (G92, G52, G10 L20) followed: heights looked up in the "
             "coordinates it started in");
  if (offsetAtEnd != 0) {
    out += "an offset the program set is still in force at its end (line ";
    AppendInteger(out, offsetAtEnd);
    out += "): the controller keeps it for what it runs next\n";
  }
  AppendKind(out, ranLanguage,
             "lines of LinuxCNC's language written as they ran (values worked out, assignments "
             "and O-words as comments)");
  AppendKind(out, fullCirclesOffTheirEnd, kFullCirclesOffTheirEnd);
  return out;
}

Compensator::Compensator(OutputFile& output, const JobSettings& job, const HeightMap& heights,
                         SegmentWriter& segments, std::optional<std::string_view> surfaceFile,
                         bool ranLanguage)
    : output_(output), job_(job), heights_(heights), writer_(output, job, heights, segments) {
  if (!surfaceFile) return;
  marker_.assign(kModalOutputMarker);
  // A parenthesis in the name would end the comment early, a line break end the line.
  for (char c : *surfaceFile) {
    marker_ += c == '(' || c == ')' || c == '\n' || c == '\r' ? '_' : c;
  }
  marker_ += ")\n";
  if (ranLanguage) marker_.append(kRanLanguageNote);
}

bool Compensator::WriteMarker(const SourceLine& line) {
  if (marker_.empty()) return false;
  // A program that opens with "%" must keep it first; the marker follows it.
  const bool percentFirst = line.number == 1 && IsPercentLine(line.text);
  if (percentFirst) output_.Write(line.text);
  output_.Write(marker_);
  marker_.clear();
  return percentFirst;
}

std::string CompensationReport::Warning() const {
  std::string out;
  AppendWarning(out, copied, "moves copied without compensation");
  AppendWarning(out, fullCirclesOffTheirEnd, kFullCirclesOffTheirEnd);
  // The strict reading counts its G53 and G28 lines among the copied moves already.
  if (sentUncompensated.count > copied.count) {
    AppendWarning(out, machineCoordinates, "G53 moves copied unchanged, in machine coordinates");
    AppendWarning(out, home, "G28/G30 moves copied unchanged, to a stored position");
    AppendWarning(out, atHomeHeight,
                  "moves copied unchanged at the height a return home left Z, above the work");
  }
  if (!out.empty()) out.pop_back();
  return out;
}

void Compensator::Note(const SourceLine& line) {
  if (line.notes & kNoteMachineCoordinates) report_.machineCoordinates.Add(line.number);
  if (line.notes & kNoteHome) report_.home.Add(line.number);
  if (line.notes & kNoteToolChange) report_.toolChange.Add(line.number);
  if (line.notes & kNoteToolLength) report_.toolLength.Add(line.number);
  if (line.notes & kNoteCopiedMove) report_.copied.Add(line.number);
  if (line.notes & kNoteAtHomeHeight) report_.atHomeHeight.Add(line.number);
  if (line.notes & kNoteOffset) {
    report_.offsets.Add(line.number);
    const bool inForce = line.output.shift != std::array<double, 3>{};
    report_.offsetAtEnd = inForce ? line.number : 0;
  }
  if (line.notes & (kNoteCopiedMove | kNoteMachineCoordinates | kNoteHome | kNoteAtHomeHeight)) {
    report_.sentUncompensated.Add(line.number);
  }
  if (line.notes & kNoteOtherPlaneWord) report_.otherPlaneWords.Add(line.number);
  if (line.notes & kNoteGrblCommand) report_.grblCommands.Add(line.number);
  if (line.notes & kNoteNoFeedRate) report_.noFeedRate.Add(line.number);
  if (line.notes & kNoteClearingFeed) report_.clearingFeeds.Add(line.number);
  if (line.notes & kNoteZeroRadiusArc) report_.zeroRadiusArcs.Add(line.number);
  if (line.notes & kNoteNestedComment) report_.nestedComments.Add(line.number);
  if (line.notes & kNoteUnitsChange) report_.unitsChanges.Add(line.number);
  if (line.notes & kNoteRanLanguage) report_.ranLanguage.Add(line.number);
  if (line.notes & kNoteFullCircleOffItsEnd) report_.fullCirclesOffTheirEnd.Add(line.number);
}

void Compensator::CheckInsideArea(const SourceLine& line, double x, double y) {
  if (outsideArea_ || !IsKnown(x) || !IsKnown(y)) return;
  const double xLow = std::min(job_.xStart, job_.xEnd);
  const double xHigh = std::max(job_.xStart, job_.xEnd);
  const double yLow = std::min(job_.yStart, job_.yEnd);
  const double yHigh = std::max(job_.yStart, job_.yEnd);
  if (x < xLow || x > xHigh || y < yLow || y > yHigh) {
    outsideArea_ = true;
    report_.beyondProbedArea.Add(line.number);
  }
}

void Compensator::BeginCompensated(const SourceLine& line) {
  WriteMarker(line);
  frame_ = line.output;
  writer_.SetOutputFrame(line.output);
  Note(line);
  // A cut written without its depth (the strict reading's, after a copied Z) is counted
  // with the copied moves.
  if ((line.notes & kNoteCopiedMove) == 0) ++report_.compensated;
  outsideArea_ = false;
  if (outputIncremental_) {
    output_.Write("G90\n");
    outputIncremental_ = false;
  }
}

void Compensator::EndCompensated(const SourceLine& line, std::string_view trailingWords) {
  if (!trailingWords.empty()) {
    text_.assign(trailingWords.substr(1));
    text_ += '\n';
    output_.Write(text_);
  }
  if (line.incrementalAfter) {
    output_.Write("G91\n");
    outputIncremental_ = true;
  }
}

const WordsOut& Compensator::WordsFor(const SourceLine& line, MoveShape shape) {
  words_.carried.clear();
  words_.trailing.clear();
  if (line.words != nullptr) CollectWordsOut(*line.words, shape, words_, NumbersOf(line));
  return words_;
}

// A feed that stands for an arc of radius 0 keeps the words an arc keeps.
MoveShape Compensator::ShapeOfStraight(const SourceLine& line) {
  return (line.notes & kNoteZeroRadiusArc) != 0 ? MoveShape::kArc : MoveShape::kStraight;
}

void Compensator::Straight(const SourceLine& line, const LinearMove& move, bool rapid) {
  BeginCompensated(line);
  const WordsOut& words = WordsFor(line, ShapeOfStraight(line));
  const Point3 to = ToPoint(move.to);
  // Feed moves are checked at their ends; the pieces between lie on the line.
  if (!rapid) {
    CheckInsideArea(line, Known(move.from.x), Known(move.from.y));
    CheckInsideArea(line, to.x, to.y);
  }
  writer_.MoveTo(ToPoint(move.from));
  writer_.WriteStraight(rapid, to, words.carried);
  EndCompensated(line, words.trailing);
}

void Compensator::Rapid(const SourceLine& line, const LinearMove& move) {
  Straight(line, move, true);
}

void Compensator::Feed(const SourceLine& line, const LinearMove& move) {
  if (line.notes & kNoteClearingFeed) {
    ClearingFeed(line, move);
    return;
  }
  Straight(line, move, false);
}

// No surface height applies to a move from a place not known: it clears the highest
// probed point, as a rapid does, and keeps its G1.
void Compensator::ClearingFeed(const SourceLine& line, const LinearMove& move) {
  BeginCompensated(line);
  const WordsOut& words = WordsFor(line, ShapeOfStraight(line));
  const double z = *move.to.z + heights_.surface().zMax;
  text_.assign("G1");
  if (move.to.x) AppendCoordinate(text_, frame_, 0, *move.to.x);
  if (move.to.y) AppendCoordinate(text_, frame_, 1, *move.to.y);
  AppendCoordinate(text_, frame_, 2, z);
  text_.append(words.carried);
  text_ += '\n';
  output_.Write(text_);
  writer_.MoveTo(ToPoint(move.to));
  writer_.SetCompensatedZ(z);
  EndCompensated(line, words.trailing);
}

void Compensator::Arc(const SourceLine& line, const ArcMove& arc) {
  BeginCompensated(line);
  writer_.MoveTo({arc.from[0], arc.from[1], arc.from[2]});
  const WordsOut& out = WordsFor(line, MoveShape::kArc);
  std::string_view words = out.carried;
  ForEachArcChord(arc, [&](const Point3& chordEnd) {
    CheckInsideArea(line, chordEnd.x, chordEnd.y);
    writer_.WriteChord(chordEnd, words);
    words = {};
  });
  EndCompensated(line, out.trailing);
}

void Compensator::Cycle(const SourceLine& line, const DrillingCycle& cycle) {
  BeginCompensated(line);
  writer_.MoveTo(ToPoint(cycle.from));
  const WordsOut& out = WordsFor(line, MoveShape::kCycle);
  std::string_view words = out.carried;
  ForEachCycleMove(cycle, [&](const CycleMove& move) {
    const Point3 to = ToPoint(move.to);
    switch (move.kind) {
      case CycleMoveKind::kRapid:
        writer_.WriteStraight(true, to, words);
        break;
      case CycleMoveKind::kFeed:
        CheckInsideArea(line, to.x, to.y);
        writer_.WriteStraight(false, to, words);
        break;
      case CycleMoveKind::kRapidInHole: {
        // Raised by the height at the hole, as its feeds are: the controller's distance
        // to the depth a peck reached stays what it is, where the highest probed height
        // would add air to cut through at every peck.
        const double z = to.z + heights_.InterpolateHeight(to.x, to.y);
        text_.assign("G0");
        AppendCoordinate(text_, frame_, 0, to.x);
        AppendCoordinate(text_, frame_, 1, to.y);
        AppendCoordinate(text_, frame_, 2, z);
        text_.append(words);
        text_ += '\n';
        output_.Write(text_);
        writer_.MoveTo(to);
        writer_.SetCompensatedZ(z);
        break;
      }
      case CycleMoveKind::kDwell:
        text_.assign("G4 P");
        AppendShort(text_, move.seconds);
        text_.append(words);
        text_ += '\n';
        output_.Write(text_);
        break;
    }
    words = {};
  });
  EndCompensated(line, out.trailing);
}

void Compensator::Copy(const SourceLine& line) {
  if (WriteMarker(line)) return;
  Note(line);
  // A last line without a line feed stays without one.
  output_.Write(NumbersOf(line) == NumbersOut::kShortened ? ShortenWorkedOutLine(line.text, text_)
                                                          : line.text);
  // The copied line leaves the controller in the program's own distance mode.
  outputIncremental_ = line.incrementalAfter;
}

void Compensator::PassThrough(const SourceLine& line) {
  if ((line.notes & kNoteZWhereToolStands) != 0 && line.words != nullptr) {
    OffsetWhereToolStands(line);
    return;
  }
  Copy(line);
}

// "G92 Z0" makes the point where the tool stands Z0. The program's tool stands at its own
// Z, the compensated one higher by the height written with its last move: given as
// written, the offset would take that height in, and every depth after it would lose it.
void Compensator::OffsetWhereToolStands(const SourceLine& line) {
  // The modal reading follows such a line only where Z is known, which a move written
  // with its Z made so.
  const double added = writer_.HeightAdded().value_or(0.0) * line.output.scale;
  const Block& block = *line.words;
  std::string text;
  for (const Word& word : block.words) {
    text += ' ';
    if (word.letter == 'Z') {
      text += 'Z';
      AppendFixed(text, word.value + added, kDecimals);
    } else {
      text.append(block.TextOf(word));
    }
  }
  text += block.comments;
  if (!line.text.empty() && line.text.back() == '\n') text += '\n';
  SourceLine rewritten = line;
  text_ = text.substr(1);
  rewritten.text = text_;
  Copy(rewritten);
}

// Written as it stands; the next move tells the writer where the tool is.
void Compensator::CopiedMove(const SourceLine& line, const LinearMove&) { Copy(line); }

void Compensator::Finish() {
  if (!marker_.empty()) WriteMarker(SourceLine{});
}

void Compensator::Refuse(const Refusal& refusal) { report_.refusal = refusal; }

}  // namespace orvane
