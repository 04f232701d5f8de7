#include "compensate/Compensator.h"

#include <algorithm>

#include "motion/ArcChords.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kDecimals = 6;  // digits after the point, as in every compensated line

double Known(const std::optional<double>& value) { return value ? *value : kUnset; }

Point3 ToPoint(const AxisPoint& p) { return {Known(p.x), Known(p.y), Known(p.z)}; }

void AppendWord(std::string& out, char letter, double value) {
  out += ' ';
  out += letter;
  AppendFixed(out, value, kDecimals);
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
  AppendKind(out, toolChange, "tool changes (the map assumes the same Z zero)");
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
  AppendKind(out, zAloneUnknownXY,
             "feed moves along Z alone before X and Y are known, raised by the highest probed "
             "height");
  AppendKind(out, zeroRadiusArcs,
             "arcs of radius 0 kept where the tool stands: they move nowhere (LinuxCNC refuses "
             "them)");
  AppendKind(out, nestedComments,
             "comments holding parentheses read as one comment, copied as written (LinuxCNC "
             "refuses such lines)");
  return out;
}

Compensator::Compensator(OutputFile& output, const JobState& job, const HeightMap& heights,
                         SegmentWriter& segments, std::optional<std::string_view> surfaceFile)
    : output_(output),
      job_(job),
      heights_(heights),
      segments_(segments),
      writer_(output, job, heights, segments) {
  if (!surfaceFile) return;
  marker_.assign(kModalOutputMarker);
  // A parenthesis in the name would end the comment early, a line break end the line.
  for (char c : *surfaceFile) {
    marker_ += c == '(' || c == ')' || c == '\n' || c == '\r' ? '_' : c;
  }
  marker_ += ")\n";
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

void Compensator::Note(const SourceLine& line) {
  if (line.notes & kNoteMachineCoordinates) report_.machineCoordinates.Add(line.number);
  if (line.notes & kNoteHome) report_.home.Add(line.number);
  if (line.notes & kNoteToolChange) report_.toolChange.Add(line.number);
  if (line.notes & kNoteToolLength) report_.toolLength.Add(line.number);
  if (line.notes & kNoteCopiedMove) report_.copied.Add(line.number);
  if (line.notes & kNoteOtherPlaneWord) report_.otherPlaneWords.Add(line.number);
  if (line.notes & kNoteGrblCommand) report_.grblCommands.Add(line.number);
  if (line.notes & kNoteNoFeedRate) report_.noFeedRate.Add(line.number);
  if (line.notes & kNoteZAloneUnknownXY) report_.zAloneUnknownXY.Add(line.number);
  if (line.notes & kNoteZeroRadiusArc) report_.zeroRadiusArcs.Add(line.number);
  if (line.notes & kNoteNestedComment) report_.nestedComments.Add(line.number);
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
  Note(line);
  ++report_.compensated;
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

void Compensator::Straight(const SourceLine& line, const LinearMove& move, bool rapid) {
  BeginCompensated(line);
  const Point3 to = ToPoint(move.to);
  // Feed moves are checked at their ends; the pieces between lie on the line.
  if (!rapid) {
    CheckInsideArea(line, Known(move.from.x), Known(move.from.y));
    CheckInsideArea(line, to.x, to.y);
  }
  writer_.MoveTo(ToPoint(move.from));
  writer_.WriteStraight(rapid, to, move.carriedWords);
  EndCompensated(line, move.trailingWords);
}

void Compensator::Rapid(const SourceLine& line, const LinearMove& move) {
  Straight(line, move, true);
}

void Compensator::Feed(const SourceLine& line, const LinearMove& move) {
  if (line.notes & kNoteZAloneUnknownXY) {
    ClearingFeed(line, move);
    return;
  }
  Straight(line, move, false);
}

// No surface height applies where X and Y are not known: the move clears the highest
// probed point, as a rapid does, and keeps its G1.
void Compensator::ClearingFeed(const SourceLine& line, const LinearMove& move) {
  BeginCompensated(line);
  const double z = *move.to.z + job_.mapZMax;
  text_.assign("G1");
  AppendWord(text_, 'Z', z);
  text_.append(move.carriedWords);
  text_ += '\n';
  output_.Write(text_);
  writer_.MoveTo(ToPoint(move.to));
  writer_.SetCompensatedZ(z);
  EndCompensated(line, move.trailingWords);
}

void Compensator::Arc(const SourceLine& line, const ArcMove& arc) {
  BeginCompensated(line);
  writer_.MoveTo({arc.from[0], arc.from[1], arc.from[2]});
  std::string_view words = arc.carriedWords;
  ForEachArcChord(arc, [&](const Point3& chordEnd) {
    CheckInsideArea(line, chordEnd.x, chordEnd.y);
    writer_.WriteChord(chordEnd, words);
    words = {};
  });
  EndCompensated(line, arc.trailingWords);
}

void Compensator::Hole(const SourceLine& line, const CycleHole& hole) {
  BeginCompensated(line);
  CheckInsideArea(line, hole.x, hole.y);
  const double height = heights_.InterpolateHeight(hole.x, hole.y);
  const double bottom = hole.bottom + height;
  const double retract = hole.retractPlane + height;
  text_.assign("G");
  AppendInteger(text_, hole.cycle);
  AppendWord(text_, 'X', hole.x);
  AppendWord(text_, 'Y', hole.y);
  AppendWord(text_, 'Z', bottom);
  AppendWord(text_, 'R', retract);
  if (hole.retractToStart) text_ += *hole.retractToStart ? " G98" : " G99";
  if (hole.dwell) AppendWord(text_, 'P', *hole.dwell);
  if (hole.peck) AppendWord(text_, 'Q', *hole.peck);
  text_.append(hole.carriedWords);
  text_ += '\n';
  output_.Write(text_);
  segments_.WriteSegment(static_cast<float>(hole.x), static_cast<float>(hole.y),
                         static_cast<float>(retract), static_cast<float>(hole.x),
                         static_cast<float>(hole.y), static_cast<float>(bottom));

  // Back at R, the tool stands at the raised R; back at its start, where it was written.
  writer_.MoveTo({hole.x, hole.y, Known(hole.endZ)});
  if (hole.endZ && *hole.endZ == hole.retractPlane) writer_.SetCompensatedZ(retract);
  EndCompensated(line, hole.trailingWords);
}

void Compensator::Copy(const SourceLine& line) {
  if (WriteMarker(line)) return;
  Note(line);
  // A last line without a line feed stays without one.
  output_.Write(line.text);
  // The copied line leaves the controller in the program's own distance mode.
  outputIncremental_ = line.incrementalAfter;
}

void Compensator::PassThrough(const SourceLine& line) { Copy(line); }

// Written as it stands; the next move tells the writer where the tool is.
void Compensator::CopiedMove(const SourceLine& line, const LinearMove&) { Copy(line); }

void Compensator::Finish() {
  if (!marker_.empty()) WriteMarker(SourceLine{});
}

void Compensator::Refuse(std::int64_t lineNumber, std::string_view reason) {
  report_.refusedLine = lineNumber;
  report_.refusal.assign(reason);
}

}  // namespace orvane
