#include "gcode/StrictAssumptions.h"

#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

// What the operator can do about a refusal: the modal reading follows the code, or no
// reading compensates a program that uses it.
constexpr std::string_view kUseModalReading = "read this program with the modal reading";

std::string MotionWord(MotionKind kind) {
  switch (kind) {
    case MotionKind::kRapid:
      return CodeText('G', gcode::kRapid);
    case MotionKind::kFeed:
      return CodeText('G', gcode::kFeed);
    case MotionKind::kArcCW:
      return CodeText('G', gcode::kArcClockwise);
    case MotionKind::kArcCCW:
      return CodeText('G', gcode::kArcCounterClockwise);
    case MotionKind::kOther:
      break;
  }
  return "G?";
}

// "G1 under G91 (set at line 4): the strict reading reads every move as absolute; read
// this program with the modal reading"
Refusal Misread(MotionKind kind, std::string_view code, std::int64_t setAt,
                std::string_view assumption, std::string_view remedy) {
  std::string text(MotionWord(kind));
  text += " under ";
  text += code;
  text += " (set at line ";
  AppendInteger(text, setAt);
  text += "): the strict reading ";
  text += assumption;
  text += "; ";
  text += remedy;
  return Refused(RefusalKind::kMisread, std::move(text));
}

// " (line 3)"
std::string AtLine(std::int64_t line) {
  std::string text = " (line ";
  AppendInteger(text, line);
  text += ')';
  return text;
}

}  // namespace

void StrictAssumptions::See(const Block& codes, std::int64_t lineNumber) {
  machineCoordinates_ = false;
  if (!codes.Has('G')) return;
  gCodes_.clear();
  // G10 sets an offset only with L2 or L20, wherever the L stands on the line.
  std::optional<double> lWord;
  for (const Word& word : codes.words) {
    // A letter followed by a parameter or an expression ("G#1") gives no number.
    if (word.kind != WordValue::kNumber) continue;
    if (word.letter == 'L' && !lWord) lWord = word.value;
    // A code a controller might take the number for is watched as that code.
    if (word.letter != 'G') continue;
    if (const std::optional<CodeTenths> code = NearestCode(word.value)) gCodes_.push_back(*code);
  }
  for (const CodeTenths code : gCodes_) SeeG(code, lWord, lineNumber);
}

void StrictAssumptions::SeeG(CodeTenths code, std::optional<double> lWord,
                             std::int64_t lineNumber) {
  const InForce set{code, lineNumber};
  auto setOffset = [&](std::string name) {
    if (!offset_.empty()) return;
    offset_ = std::move(name);
    offsetLine_ = lineNumber;
  };
  const std::optional<GCodeGroup> group = GroupOfG(code);
  if (!group) return;
  switch (*group) {
    case GCodeGroup::kDistance:
      distance_ = set;
      break;
    case GCodeGroup::kPlane:
      plane_ = set;
      break;
    case GCodeGroup::kArcCenter:
      arcCentre_ = set;
      break;
    case GCodeGroup::kUnits:
      units_ = set;
      break;
    case GCodeGroup::kWorkOffset:
      workSystem_ = set;
      break;
    case GCodeGroup::kRotation:
      rotation_ = set;
      break;
    case GCodeGroup::kFeedMode:
      feedMode_ = set;
      break;
    case GCodeGroup::kCutter:
      cutter_ = set;
      break;
    case GCodeGroup::kShift:
      setOffset(CodeText('G', code));
      break;
    case GCodeGroup::kNonModal:
      if (code == gcode::kMachineCoordinates) machineCoordinates_ = true;
      // G10 sets an offset only with L2 or L20; with other L it writes the tool table.
      if (code == gcode::kSetOffsets && (lWord == 2.0 || lWord == 20.0)) {
        setOffset(CodeText('G', code) + (lWord == 2.0 ? " L2" : " L20"));
      }
      break;
    default:
      break;
  }
}

std::optional<LengthUnits> StrictAssumptions::SettledUnits() const {
  if (!settled_ || settledUnits_.code == kUnstated) return std::nullopt;
  return settledUnits_.code == gcode::kInches ? LengthUnits::kInches : LengthUnits::kMillimetres;
}

std::optional<LengthUnits> StrictAssumptions::UnitsInForce() const {
  if (units_.code == kUnstated) return std::nullopt;
  return units_.code == gcode::kInches ? LengthUnits::kInches : LengthUnits::kMillimetres;
}

std::optional<Refusal> StrictAssumptions::CheckMove(MotionKind kind, std::int64_t lineNumber) {
  if (!settled_) {
    settled_ = true;
    settledUnits_ = units_;
    settledWorkSystem_ = workSystem_;
    firstMoveLine_ = lineNumber;
  }
  const bool arc = kind == MotionKind::kArcCW || kind == MotionKind::kArcCCW;
  if (machineCoordinates_) {
    std::string text(MotionWord(kind));
    text += " with G53: the strict reading reads every move in program coordinates; ";
    text += kUseModalReading;
    return Refused(RefusalKind::kMisread, std::move(text));
  }
  if (distance_.code != gcode::kAbsolute) {
    return Misread(kind, CodeText('G', distance_.code), distance_.line,
                   "reads every move as absolute", kUseModalReading);
  }
  if (arc && plane_.code != gcode::kPlaneXY) {
    return Misread(kind, CodeText('G', plane_.code), plane_.line,
                   "reads every arc in the XY plane (G17)", kUseModalReading);
  }
  if (arc && arcCentre_.code != gcode::kArcCentreIncremental) {
    return Misread(kind, CodeText('G', arcCentre_.code), arcCentre_.line,
                   "reads every arc centre (I, J) as relative to the arc's start",
                   kUseModalReading);
  }
  if (units_.code != settledUnits_.code) {
    return Misread(kind, CodeText('G', units_.code), units_.line,
                   "reads every move in the units of the first move" + AtLine(firstMoveLine_),
                   kUseModalReading);
  }
  if (workSystem_.code != settledWorkSystem_.code) {
    return Misread(
        kind, CodeText('G', workSystem_.code), workSystem_.line,
        "reads every move in the work coordinate system of the first move" + AtLine(firstMoveLine_),
        "neither reading compensates a program that changes it");
  }
  if (!offset_.empty()) {
    return Misread(kind, offset_, offsetLine_,
                   "reads every move in the coordinates the surface was probed in",
                   "neither reading compensates a program that shifts them");
  }
  if (rotation_.code != gcode::kRotationCancel) {
    return Misread(kind, CodeText('G', rotation_.code), rotation_.line,
                   "reads every move unrotated", "neither reading compensates a rotated program");
  }
  // A rapid has no feed rate to misread.
  if (kind != MotionKind::kRapid && feedMode_.code == gcode::kInverseTime) {
    return Misread(kind, CodeText('G', feedMode_.code), feedMode_.line,
                   "reads every feed rate as units per minute",
                   "neither reading compensates inverse-time feed rates");
  }
  if (cutter_.code != gcode::kCutterOff) {
    return Misread(kind, CodeText('G', cutter_.code), cutter_.line,
                   "reads every move as the path of the tool's centre",
                   "neither reading compensates moves under cutter radius compensation");
  }
  return std::nullopt;
}

}  // namespace orvane
