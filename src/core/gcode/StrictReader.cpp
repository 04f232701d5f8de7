#include "gcode/StrictReader.h"

#include <algorithm>
#include <cmath>

#include "gcode/CopiedLine.h"
#include "gcode/MachineReach.h"
#include "gcode/PlaceNotKnown.h"
#include "text/Number.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

// A value not given is finite here: only a computed one ("Z#2") is not.
bool IsFinite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

bool HasOnlyFiniteValues(const GCodeLine& line) {
  return IsFinite(line.x) && IsFinite(line.y) && IsFinite(line.z) && IsFinite(line.i) &&
         IsFinite(line.j);
}

// True when a G0-G3 line moves the tool: it names an axis, or, for an arc, a centre ("G2
// I5" is a full circle).
bool Moves(const Block& block, MotionKind kind) {
  if (AxesNamed(block).Any()) return true;
  const bool arc = kind == MotionKind::kArcCW || kind == MotionKind::kArcCCW;
  return arc && (block.Has('I') || block.Has('J'));
}

// Why a line's numbers cannot be taken as the controllers read them: a number with an
// exponent ("X1E2" is X1 and a word E2 to them, on which they stop), or a coordinate no
// machine reaches. Lines that go out as written are held to it too: the machine would run
// them otherwise than they say.
std::optional<Refusal> CheckNumbers(const Block& words, std::optional<LengthUnits> units) {
  for (const Word& word : words.words) {
    if (word.kind != WordValue::kNumber) continue;
    const std::string_view written = words.TextOf(word);
    if (written.find('E', 1) != std::string_view::npos) {
      return Refused(RefusalKind::kControllerStops,
                     "number with an exponent (" + std::string(written) +
                         "): LinuxCNC and grbl read E as a word of its own");
    }
    const bool coordinate = word.letter == 'X' || word.letter == 'Y' || word.letter == 'Z' ||
                            word.letter == 'I' || word.letter == 'J' || word.letter == 'K' ||
                            word.letter == 'R';
    if (coordinate && !WithinReach(word.value, units)) {
      return BeyondReach("coordinate " + std::string(written), units);
    }
  }
  return std::nullopt;
}

}  // namespace

void StrictReader::TakeKnown(const GCodeLine& line) {
  if (line.x) position_.x = line.x;
  if (line.y) position_.y = line.y;
  if (line.z) position_.z = line.z;
  if (position_.x && position_.y) placeLostAt_ = 0;
}

void StrictReader::Copy(SourceLine& source, bool x, bool y, bool z) {
  if (x || y || z) source.notes |= kNoteCopiedMove;
  if (x || y) placeLostAt_ = source.number;
  sink_.PassThrough(source);
  if (x) position_.x.reset();
  if (y) position_.y.reset();
  if (z) position_.z.reset();
}

Refusal StrictReader::CutWherePlaceUnknown() const {
  std::string reason(kCutWherePlaceUnknown);
  if (placeLostAt_ != 0) {
    // The machine knows where it is: a line the strict reading copies moved it there.
    reason += " (line ";
    AppendInteger(reason, placeLostAt_);
    reason +=
        " went out as written: the strict reading does not follow it); read this program "
        "with the modal reading";
  }
  return Refused(RefusalKind::kPlaceUnknown, std::move(reason));
}

void StrictReader::Refuse(Refusal refusal, std::int64_t lineNumber) {
  refusal.line = lineNumber;
  sink_.Refuse(refusal);
  refused_ = true;
}

std::optional<Refusal> StrictReader::CheckAssumptions(std::int64_t lineNumber) {
  // Codes are read as a controller reads them, blanks or not ("G 91" is G91); so is the
  // motion word, so that the writer and Browse's scan refuse at the same line.
  LexLine(text_, LexMode::kLenientCompact, codes_);
  assumptions_.See(codes_, lineNumber);
  const MotionKind kind = ClassifyMotion(codes_);
  if (kind == MotionKind::kOther || !Moves(codes_, kind)) return std::nullopt;
  return assumptions_.CheckMove(kind, lineNumber);
}

bool StrictReader::ReadLine(std::string_view raw, std::int64_t lineNumber) {
  if (refused_) return false;
  text_.assign(raw);
  if (spaces_ == MotionWordSpaces::kRemoved) StripLinePrefix(text_, true);
  GCodeLine line;
  ReadGCodeLine(text_, words_, line);
  if (auto misread = CheckAssumptions(lineNumber)) {
    Refuse(*std::move(misread), lineNumber);
    return false;
  }
  if (auto refusal = CheckNumbers(codes_, assumptions_.UnitsInForce())) {
    Refuse(*std::move(refusal), lineNumber);
    return false;
  }
  map_.SetFrame({ToMapUnits(assumptions_.SettledUnits(), mapUnits_), {}});
  SourceLine source;
  source.number = lineNumber;
  source.text = text_;
  source.words = &words_;
  // The machine goes to a stored position, whatever else the line says.
  const bool home = GoesToStoredPosition(words_);
  if (home) source.notes |= kNoteHome;

  if (line.kind == MotionKind::kOther) {
    const AxisSet named = AxesNamed(words_);
    Copy(source, named.x, named.y, named.z);
  } else if (!HasOnlyFiniteValues(line)) {
    // A parameter ("Z#2") is a value only the controller knows: the line goes out as
    // written, and no later line repeats or guesses it.
    Copy(source, line.x.has_value(), line.y.has_value(), line.z.has_value());
  } else {
    // A cut along X or Y whose depth is unknown goes out without Z, at whatever depth a
    // copied line left the tool: it does not follow the surface, and the operator is told.
    if (line.kind == MotionKind::kFeed && (line.x || line.y) && !line.z && !position_.z) {
      source.notes |= kNoteCopiedMove;
    }
    if (!line.x) line.x = position_.x;
    if (!line.y) line.y = position_.y;
    if (!line.z) line.z = position_.z;
    // A cut given a Z where X or Y is not known yet has no surface height under it (the
    // lookup would take the area's edge): above the work's top (Z 0, as the probing
    // program assumes) it clears the highest probed point, as a rapid does; below it the
    // program is refused, as the modal reading refuses it.
    if (line.kind == MotionKind::kFeed && line.z && (!line.x || !line.y)) {
      if (*line.z < 0.0) {
        Refuse(CutWherePlaceUnknown(), lineNumber);
        return false;
      }
      source.notes |= kNoteClearingFeed;
    }
    const bool read = line.kind == MotionKind::kRapid || line.kind == MotionKind::kFeed
                          ? ReadLinear(source, line)
                          : ReadArc(source, line);
    if (!read) return false;
  }
  if (home) {
    // A stored position the modal reading does not know either.
    position_ = AxisPoint{};
    placeLostAt_ = 0;
  }
  return true;
}

bool StrictReader::ReadLinear(const SourceLine& source, const GCodeLine& line) {
  LinearMove move;
  move.from = position_;
  move.to = {line.x, line.y, line.z};
  if (line.kind == MotionKind::kRapid) {
    sink_.Rapid(source, move);
  } else {
    sink_.Feed(source, move);
  }
  TakeKnown(line);
  return true;
}

bool StrictReader::ReadArc(SourceLine& source, const GCodeLine& line) {
  const AxisPoint from = position_;
  const bool hasCentre = line.i || line.j;
  const bool known = from.AllKnown() && line.x && line.y && line.z;
  if (!hasCentre || !known) {
    // It still reaches the machine, as written, and the machine ends at its end point:
    // the position moves to the coordinates it gives, Z included.
    source.notes |= kNoteCopiedMove;
    LinearMove move;
    move.from = from;
    move.to = {line.x, line.y, line.z};
    sink_.CopiedMove(source, move);
    TakeKnown(line);
    return true;
  }
  ArcMove arc;
  arc.from[0] = *position_.x;
  arc.from[1] = *position_.y;
  arc.from[2] = *position_.z;
  arc.to[0] = *line.x;
  arc.to[1] = *line.y;
  arc.to[2] = *line.z;
  arc.centerOffsetFirst = line.i.value_or(0.0);
  arc.centerOffsetSecond = line.j.value_or(0.0);
  arc.clockwise = line.kind == MotionKind::kArcCW;
  sink_.Arc(source, arc);
  TakeKnown(line);
  return true;
}

bool ReadStrictProgram(TextLineReader& input, MoveSink& sink, MotionWordSpaces spaces,
                       std::optional<LengthUnits> mapUnits) {
  StrictReader reader(sink, spaces, mapUnits);
  std::string line;
  while (input.ReadLine(line)) {
    if (!reader.ReadLine(line, input.LineNumber())) return false;
  }
  return true;
}

}  // namespace orvane
