#include "gcode/ModalReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "motion/CycleMoves.h"
#include "text/Number.h"

namespace orvane {
namespace {

// An arc whose end lies off its circle by more than both of these is refused, as a
// controller stops on it: the absolute allowance in the program's units, and the
// relative one as a fraction of the radius.
constexpr double kRadiusAllowance = 0.005;
constexpr double kRadiusRelativeAllowance = 0.001;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;  // radians
// Bounds on what one drilling-cycle block may make, so that a slip of the pen (L99999,
// Q0.0001) cannot write millions of lines.
constexpr double kMostRepeats = 1000.0;  // L
constexpr double kMostPecks = 1000.0;    // a hole's depth over Q
// LinuxCNC's distance between the depth a peck reached and where G73 backs off to, or
// where G83 comes back down to: a quarter of a millimetre, fixed in inches.
constexpr double kPeckClearanceInch = 0.010;
// The chord error the arcs are divided with (geom/ArcDivision): an arc ending closer than
// this to its start, but beyond the program's rounding, could be meant either as a full
// circle or as a short arc.
constexpr double kChordTolerance = 0.0005;
// How far an arc's end may lie from its start, at most, and still be its start rounded as
// the program writes numbers: in millimetres, and in inches (also when the units are not
// stated, as it keeps below both).
constexpr double kMostRoundingMillimetre = 0.0005;
constexpr double kMostRoundingInch = 0.00002;

// Modal groups of the G codes the reading knows; the values only tell groups apart.
enum class Group {
  kMotion,
  kCancelCycle,  // G80: a motion code of the same block wins over it, as on a controller
  kPlane,
  kDistance,
  kArcCenter,
  kFeedMode,
  kUnits,
  kCutter,
  kToolLength,
  kRetract,
  kWorkOffset,
  kPathControl,
  kNonModal,
  kCount,
};

struct GroupOf {
  std::optional<Group> group;
  std::string refusal;  // when no group: why the code is refused
};

bool IsDrillingCycle(CodeTenths code) {
  return code == 810 || code == 820 || code == 830 || code == 730 || code == 850 || code == 890;
}

GroupOf ClassifyG(CodeTenths code) {
  switch (code) {
    case 0:
    case 10:
    case 20:
    case 30:
      return {Group::kMotion, {}};
    case 800:
      return {Group::kCancelCycle, {}};
    case 170:
    case 180:
    case 190:
      return {Group::kPlane, {}};
    case 900:
    case 910:
      return {Group::kDistance, {}};
    case 901:
    case 911:
      return {Group::kArcCenter, {}};
    case 940:
    case 950:
      return {Group::kFeedMode, {}};
    case 930:
      return {std::nullopt, "inverse time feed (G93) is not supported"};
    case 200:
    case 210:
      return {Group::kUnits, {}};
    case 400:
    case 410:
    case 420:
    case 411:
    case 421:
      return {Group::kCutter, {}};
    case 430:
    case 431:
    case 490:
      return {Group::kToolLength, {}};
    case 980:
    case 990:
      return {Group::kRetract, {}};
    case 540:
    case 550:
    case 560:
    case 570:
    case 580:
    case 590:
    case 591:
    case 592:
    case 593:
      return {Group::kWorkOffset, {}};
    case 610:
    case 611:
    case 640:
      return {Group::kPathControl, {}};
    case 40:
    case 100:
    case 280:
    case 281:
    case 300:
    case 301:
    case 530:
      return {Group::kNonModal, {}};
    case 920:
    case 921:
    case 922:
    case 923:
    case 520:
      return {std::nullopt, CodeText('G', code) +
                                " shifts the coordinates: the probe map would no longer line up "
                                "with the work"};
    case 740:
    case 760:
    case 840:
    case 860:
    case 870:
    case 880:
      return {std::nullopt, "canned cycle " + CodeText('G', code) + " is not supported"};
    default:
      if (IsDrillingCycle(code)) return {Group::kMotion, {}};
      return {std::nullopt, "unknown G code " + CodeText('G', code)};
  }
}

bool IsStopWord(CodeTenths m) { return m == 0 || m == 10 || m == 20 || m == 300 || m == 600; }

bool HasAxisWord(const Block& block) { return block.Has('X') || block.Has('Y') || block.Has('Z'); }

std::optional<double>& Axis(AxisPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The letter of the centre offset along each axis (X, Y, Z).
constexpr char kOffsetLetter[] = {'I', 'J', 'K'};

std::string LineText(std::int64_t number) {
  std::string text;
  AppendInteger(text, number);
  return text;
}

// A small distance with the digits that tell it apart: "0.0003", "0.00002".
std::string DistanceText(double value) {
  std::string text = FormatFixed(value, 6);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Half a unit of the last decimal the program writes, within the largest allowance.
// The factor from lengths in `from` to lengths in `to`; 1 when either is not stated.
double ToMapUnits(Units from, Units to) {
  if (from == to || from == Units::kUnstated || to == Units::kUnstated) return 1.0;
  return from == Units::kInch ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
}

double RoundingAllowance(int decimals, Units units) {
  const double halfUnit = 0.5 * std::pow(10.0, -decimals);
  return std::min(halfUnit,
                  units == Units::kMillimetre ? kMostRoundingMillimetre : kMostRoundingInch);
}

// The axes a copied line names are unknown after it; a return to home without axis
// words moves them all.
void ForgetNamedAxes(const Block& block, AxisPoint& position, bool noneMeansAll) {
  const bool all = noneMeansAll && !HasAxisWord(block);
  if (all || block.Has('X')) position.x.reset();
  if (all || block.Has('Y')) position.y.reset();
  if (all || block.Has('Z')) position.z.reset();
}

bool GivesArcWords(const Block& block) {
  return block.Has('I') || block.Has('J') || block.Has('K') || block.Has('R');
}

}  // namespace

bool ModalReader::ReadLine(std::string_view raw, bool cut) {
  if (refused_) return false;
  ++lineNumber_;
  SourceLine source;
  source.number = lineNumber_;
  source.text = raw;
  source.incrementalAfter = state_.distance == DistanceMode::kIncremental;
  std::string refusal;
  if (state_.ended) {
    // The controller stops at the program's end; what follows is copied unread, unless
    // it would move the machine.
    refusal = MoveAfterEnd(raw);
    if (refusal.empty()) {
      sink_.PassThrough(source);
      return true;
    }
  } else if (percentFirst_ && IsPercentLine(raw)) {
    // A program that opens with "%" ends at the next one.
    state_.ended = true;
    state_.endLine = lineNumber_;
    state_.endCode = 0;
    sink_.PassThrough(source);
    return true;
  } else if (cut) {
    refusal = "line longer than 255 characters";
  } else if ((lineNumber_ == 1 || (lineNumber_ == 2 && percentFirst_)) &&
             raw.starts_with(kModalOutputMarker)) {
    refusal = "this program was already compensated by Orvane (its first line says so)";
  } else {
    refusal = ReadBlock(source);
    if (refusal.empty() && units_.TakeTooLarge()) {
      refusal = "a coordinate too large once converted to the units of the program's first moves";
    }
  }
  if (lineNumber_ == 1) percentFirst_ = IsPercentLine(raw);
  if (refusal.empty()) return true;
  sink_.Refuse(lineNumber_, refusal);
  state_.ended = true;
  refused_ = true;
  return false;
}

std::string ModalReader::MoveAfterEnd(std::string_view raw) {
  // A line no controller reads moves nothing either.
  if (LexBlock(raw, block_) || block_.grbl != GrblCommand::kNone) return {};
  bool arcMode = state_.motion == MotionMode::kArcCW || state_.motion == MotionMode::kArcCCW;
  for (std::size_t k = 0; k < block_.gCount; ++k) {
    const CodeTenths g = block_.gCodes[k];
    if (g == 0 || g == 10 || g == 800 || IsDrillingCycle(g)) arcMode = false;
    if (g == 20 || g == 30) arcMode = true;
  }
  if (!HasAxisWord(block_) && !(arcMode && GivesArcWords(block_))) return {};
  std::string reason = "move after the end of the program (";
  reason += state_.endCode == 0 ? std::string("%") : CodeText('M', state_.endCode);
  reason += " at line " + LineText(state_.endLine) +
            "): grbl runs what a sender keeps streaming, and would cut it uncompensated; "
            "remove the lines after the end";
  return reason;
}

std::string ModalReader::ReadBlock(const SourceLine& lineIn) {
  if (auto refusal = LexBlock(lineIn.text, block_)) return *refusal;
  SourceLine source = lineIn;
  if (block_.grbl != GrblCommand::kNone) {
    // A sender passes it to grbl; homing and jogging leave the tool anywhere.
    source.notes |= kNoteGrblCommand;
    if (block_.grbl == GrblCommand::kPositionLost) state_.position = AxisPoint{};
    sink_.PassThrough(source);
    return {};
  }
  if (block_.nestedComment) source.notes |= kNoteNestedComment;
  decimals_ = std::max(decimals_, block_.decimals);
  if (block_.IsEmpty()) {
    sink_.PassThrough(source);
    return {};
  }

  // Stage 1: every G code in its group; two of one group is an error on a controller.
  std::array<std::optional<CodeTenths>, static_cast<std::size_t>(Group::kCount)> codes;
  for (std::size_t k = 0; k < block_.gCount; ++k) {
    const CodeTenths code = block_.gCodes[k];
    const GroupOf group = ClassifyG(code);
    if (!group.group) return group.refusal;
    std::optional<CodeTenths>& slot = codes[static_cast<std::size_t>(*group.group)];
    if (slot) {
      if (*group.group == Group::kMotion) return "two motion codes in one block";
      return "two G codes of one modal group in one block (" + CodeText('G', *slot) + ", " +
             CodeText('G', code) + ")";
    }
    slot = code;
  }
  auto code = [&](Group g) { return codes[static_cast<std::size_t>(g)]; };

  // Stage 2: M words and the words that are reported.
  for (std::size_t k = 0; k < block_.mCount; ++k) {
    const CodeTenths m = block_.mCodes[k];
    if (m == 980 || m == 990) return "subprogram calls (M98, M99) are not supported";
    if (m == 60) source.notes |= kNoteToolChange;
  }
  if (block_.Has('T')) source.notes |= kNoteToolChange;
  if (code(Group::kToolLength)) source.notes |= kNoteToolLength;

  // Stage 3: the modal settings the block asks for, on a copy of the state.
  ModalState next = state_;
  if (auto plane = code(Group::kPlane)) next.plane = static_cast<ArcPlane>(*plane / 10);
  if (auto distance = code(Group::kDistance)) {
    next.distance = *distance == 900 ? DistanceMode::kAbsolute : DistanceMode::kIncremental;
  }
  if (auto arcCenter = code(Group::kArcCenter)) {
    next.arcCenter = *arcCenter == 901 ? DistanceMode::kAbsolute : DistanceMode::kIncremental;
  }
  if (auto units = code(Group::kUnits)) {
    const Units asked = *units == 200 ? Units::kInch : Units::kMillimetre;
    if (next.hasMoved && asked != next.units) {
      if (next.units == Units::kUnstated) {
        return "units stated after the first move: the moves before it are in the controller's "
               "own units, which the probe map cannot know (state G20 or G21 before the first "
               "move)";
      }
      const bool cycleEnds = code(Group::kCancelCycle) || code(Group::kMotion);
      if (next.motion == MotionMode::kCycle && !cycleEnds) {
        return "a change of units during a drilling cycle (end the cycle with G80 first)";
      }
      // The controller reads the numbers that follow in the new units, the tool where it
      // stands.
      const double factor = ToMapUnits(next.units, asked);
      for (std::optional<double>* axis : {&next.position.x, &next.position.y, &next.position.z}) {
        if (*axis) **axis *= factor;
        if (*axis && !std::isfinite(**axis)) return "a coordinate too large in the new units";
      }
      source.notes |= kNoteUnitsChange;
    }
    next.units = asked;
  }
  // Until the first move the probe map takes the program's units; after it, each move is
  // told in the units of the first one.
  if (!state_.hasMoved) mapUnits_ = next.units;
  units_.SetToMap(ToMapUnits(next.units, mapUnits_));
  if (auto offset = code(Group::kWorkOffset)) {
    if (next.hasMoved && *offset != next.workOffset) {
      return "a change of work offset after the first move: the probe map would no longer line "
             "up with the work";
    }
    next.workOffset = *offset;
  }
  if (auto feedMode = code(Group::kFeedMode)) next.feedPerRevolution = *feedMode == 950;
  if (block_.Has('F')) next.feed = block_.Get('F');
  if (auto cutter = code(Group::kCutter)) next.cutterCompensation = *cutter != 400;
  if (auto retract = code(Group::kRetract)) next.retractToStart = *retract == 980;
  if (code(Group::kCancelCycle) && !code(Group::kMotion)) next.motion = MotionMode::kNone;
  if (auto motion = code(Group::kMotion)) {
    switch (*motion) {
      case 0:
        next.motion = MotionMode::kRapid;
        break;
      case 10:
        next.motion = MotionMode::kFeed;
        break;
      case 20:
        next.motion = MotionMode::kArcCW;
        break;
      case 30:
        next.motion = MotionMode::kArcCCW;
        break;
      default:
        if (state_.motion != MotionMode::kCycle || state_.cycle != *motion) {
          // A cycle that starts, or follows another one, takes none of the words before.
          next.cycleBottom.reset();
          next.cycleRetract.reset();
          next.cycleDwell.reset();
          next.cyclePeck.reset();
        }
        next.motion = MotionMode::kCycle;
        next.cycle = *motion;
        break;
    }
  }
  if (next.motion != MotionMode::kCycle) next.cycleInitialLevel.reset();
  for (std::size_t k = 0; k < block_.mCount; ++k) {
    if (block_.mCodes[k] == 20 || block_.mCodes[k] == 300) {
      next.ended = true;
      next.endLine = source.number;
      next.endCode = block_.mCodes[k];
    }
  }
  source.incrementalAfter = next.distance == DistanceMode::kIncremental;

  // Stage 4: the non-modal codes. Those that take the axis words for themselves are
  // copied; G4, G28.1 and G30.1 take none, and a controller moves on the line's axis
  // words in the motion mode in force ("G4 P0.5 X20" dwells, then cuts to X20).
  const std::optional<CodeTenths> nonModal = code(Group::kNonModal);
  const bool movesThrough = nonModal && (*nonModal == 40 || *nonModal == 281 || *nonModal == 301);
  if (nonModal && !movesThrough) {
    switch (*nonModal) {
      case 530: {
        if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kFeed) {
          return "G53 needs G0 or G1";
        }
        source.notes |= kNoteMachineCoordinates;
        // Machine coordinates are not the work's: the axes moved are unknown after it.
        ForgetNamedAxes(block_, next.position, false);
        break;
      }
      case 280:
      case 300:
        // Only the axes named go by the intermediate point to home; without any, all go.
        source.notes |= kNoteHome;
        ForgetNamedAxes(block_, next.position, true);
        break;
      case 100: {
        const double l = block_.Has('L') ? block_.Get('L') : -1.0;
        if (l == 2.0 || l == 20.0) {
          return "G10 L2/L20 sets a work offset: the probe map would no longer line up with the "
                 "work";
        }
        if (l != 0.0 && l != 1.0 && l != 10.0 && l != 11.0) {
          return "G10 without L0, L1, L10, L11 (tool table), L2 or L20";
        }
        // The tool table's values move nothing, but a copied line never leaves a
        // position it names behind.
        ForgetNamedAxes(block_, next.position, false);
        break;
      }
      default:
        break;
    }
    if (code(Group::kMotion) && HasAxisWord(block_) && *nonModal != 530) {
      return "a motion code and " + CodeText('G', *nonModal) + " share the axis words";
    }
    state_ = next;
    sink_.PassThrough(source);
    return {};
  }

  const bool arcMode = next.motion == MotionMode::kArcCW || next.motion == MotionMode::kArcCCW;
  const bool cycleMode = next.motion == MotionMode::kCycle;
  if (!arcMode && (block_.Has('I') || block_.Has('J') || block_.Has('K'))) {
    return "I, J or K word without an arc to use it";
  }
  if (!arcMode && !cycleMode && block_.Has('R')) return "R word without an arc or cycle to use it";
  if (cycleMode && !HasAxisWord(block_)) {
    // The controller drills only where a block gives X, Y or Z, and stops on the words
    // for a hole without one.
    if (code(Group::kMotion)) {
      return "drilling cycle " + CodeText('G', next.cycle) + " without X, Y or Z";
    }
    if (block_.mCount == 0) {
      for (char letter : {'R', 'P', 'Q', 'L'}) {
        if (block_.Has(letter)) {
          return std::string(1, letter) + " word without a hole to use it (X, Y or Z)";
        }
      }
    }
  }
  // An arc with a centre or radius but no axis word is a full circle back to where it
  // starts ("G2 I5").
  const bool fullCircle = arcMode && GivesArcWords(block_);
  if (!HasAxisWord(block_) && !fullCircle) {
    state_ = next;
    sink_.PassThrough(source);
    return {};
  }
  if (movesThrough) {
    const std::string name = CodeText('G', *nonModal);
    if (cycleMode) return name + " with axis words while a drilling cycle is in force";
    if (*nonModal == 40 && arcMode) {
      return "G4 on an arc's line: its P would be both the dwell and the arc's turns";
    }
  }
  if (next.cutterCompensation) {
    return "moves with cutter radius compensation (G41/G42) are not supported";
  }
  // A controller stops on a cut without a feed rate rather than guess one; the first is
  // reported, as the operator must set one before running the program.
  if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kNone &&
      !(next.feed && *next.feed > 0.0) && !noFeedRateNoted_) {
    source.notes |= kNoteNoFeedRate;
    noFeedRateNoted_ = true;
  }
  std::string refusal;
  switch (next.motion) {
    case MotionMode::kNone:
      return "axis words without a motion mode (after G80)";
    case MotionMode::kRapid:
    case MotionMode::kFeed:
      CollectWords(false, false);
      refusal = ReadLinear(source, next, next.motion == MotionMode::kRapid);
      break;
    case MotionMode::kArcCW:
    case MotionMode::kArcCCW:
      CollectWords(true, false);
      refusal = ReadArc(source, next);
      break;
    case MotionMode::kCycle:
      CollectWords(false, true);
      refusal = ReadCycle(source, next);
      break;
  }
  return refusal;
}

std::string ModalReader::Target(const ModalState& next, AxisPoint& target) const {
  target = next.position;
  constexpr char kLetters[3] = {'X', 'Y', 'Z'};
  for (int axis = 0; axis < 3; ++axis) {
    const char letter = kLetters[axis];
    if (!block_.Has(letter)) continue;
    std::optional<double>& value = Axis(target, axis);
    if (next.distance == DistanceMode::kIncremental) {
      if (!value) {
        return std::string("incremental move along ") + letter +
               " from a position that is not known yet";
      }
      *value += block_.Get(letter);
    } else {
      value = block_.Get(letter);
    }
    if (!std::isfinite(*value)) return std::string("coordinate ") + letter + " is too large";
  }
  return {};
}

std::string ModalReader::ReadLinear(const SourceLine& sourceIn, ModalState& next, bool rapid) {
  SourceLine source = sourceIn;
  LinearMove move;
  move.from = next.position;
  if (std::string refusal = Target(next, move.to); !refusal.empty()) return refusal;
  const bool alongZ = !block_.Has('X') && !block_.Has('Y') && move.to.z;
  const bool placeKnown = move.from.x && move.from.y;
  if (!rapid && !move.from.AllKnown() && !(alongZ && placeKnown)) {
    // (A plunge or retract at a known X, Y needs no start height: it is vertical there.)
    // From a place not known, only a move that stays above the work's top (Z 0, as the
    // probing program assumes) is safe: it clears the highest probed point, as a rapid
    // does. Along Z alone the tool rises or sinks where it stands; across, it must start
    // at a known height too.
    const std::string unknown =
        "feed move from a position that is not known yet (give X, Y and Z with G0 first)";
    if (alongZ && *move.to.z < 0.0) {
      return unknown + ": a cut below Z 0 where X and Y are not known";
    }
    const bool staysAbove =
        alongZ || (move.from.z && *move.from.z >= 0.0 && move.to.z && *move.to.z >= 0.0);
    if (!staysAbove) return unknown;
    source.notes |= kNoteClearingFeed;
  }
  move.carriedWords = carried_;
  move.trailingWords = trailing_;
  next.position = move.to;
  next.hasMoved = true;
  state_ = next;
  if (rapid) {
    sink_.Rapid(source, move);
  } else {
    sink_.Feed(source, move);
  }
  return {};
}

std::string ModalReader::ReadArc(const SourceLine& sourceIn, ModalState& next) {
  if (!next.position.AllKnown()) return "arc from a position that is not known yet";
  SourceLine source = sourceIn;
  AxisPoint target;
  if (std::string refusal = Target(next, target); !refusal.empty()) return refusal;
  ArcMove arc;
  arc.from[0] = *next.position.x;
  arc.from[1] = *next.position.y;
  arc.from[2] = *next.position.z;
  arc.to[0] = *target.x;
  arc.to[1] = *target.y;
  arc.to[2] = *target.z;
  arc.plane = next.plane;
  arc.clockwise = next.motion == MotionMode::kArcCW;
  const PlaneAxes axes = AxesOf(next.plane);
  const char firstOffset = kOffsetLetter[axes.first];
  const char secondOffset = kOffsetLetter[axes.second];
  const char linearOffset = kOffsetLetter[axes.linear];
  const double x0 = arc.from[axes.first];
  const double y0 = arc.from[axes.second];
  const double x1 = arc.to[axes.first];
  const double y1 = arc.to[axes.second];

  if (block_.Has(linearOffset)) {
    if (block_.Get(linearOffset) != 0.0) {
      return std::string(1, linearOffset) + " word on an arc in the G" +
             LineText(static_cast<std::int64_t>(next.plane)) + " plane";
    }
    // grbl ignores a zero offset along the third axis, which some posts write on every arc.
    source.notes |= kNoteOtherPlaneWord;
  }
  // An end that is the start as the program rounds its numbers makes a full circle
  // (after G91 steps, 0.1 + 0.2 is not 0.3); one a little farther off, but closer than
  // the chord tolerance, could be meant either way.
  const double allowance = RoundingAllowance(decimals_, next.units);
  const double endGap = std::hypot(x1 - x0, y1 - y0);
  const bool endIsStart = endGap <= allowance;
  const bool hasOffset = block_.Has(firstOffset) || block_.Has(secondOffset);
  if (block_.Has('R')) {
    if (hasOffset) return "arc with both a radius (R) and a centre (I, J, K)";
    const double radius = block_.Get('R');
    const double halfLength = endGap / 2.0;
    if (halfLength == 0.0) return "R arc whose end point is its start point";
    // Its centre would stand wherever the rounding error points.
    if (endIsStart) {
      return "R arc whose end point is its start point (within the program's rounding: give a "
             "full circle's centre with I and J)";
    }
    const double r = std::abs(radius);
    if (halfLength - r > kRadiusAllowance && halfLength - r > kRadiusRelativeAllowance * r) {
      return "arc radius too small to reach the end point";
    }
    // The centre lies on the chord's perpendicular bisector; R's sign picks the arc
    // longer or shorter than a half circle.
    const double midX = (x0 + x1) / 2.0;
    const double midY = (y0 + y1) / 2.0;
    const double chordAngle = std::atan2(y1 - y0, x1 - x0);
    const bool rightOfChord = arc.clockwise == (radius > 0);
    const double normal = chordAngle + (rightOfChord ? -kQuarterTurn : kQuarterTurn);
    const double distance = std::sqrt(std::max(0.0, r * r - halfLength * halfLength));
    arc.centerOffsetFirst = midX + distance * std::cos(normal) - x0;
    arc.centerOffsetSecond = midY + distance * std::sin(normal) - y0;
  } else {
    if (!hasOffset) return "arc without a centre (I, J, K) or a radius (R)";
    if (!endIsStart && endGap < kChordTolerance) {
      return "arc ending " + DistanceText(endGap) +
             " from its start: beyond the program's rounding (" + DistanceText(allowance) +
             ") but within the chord tolerance (" + DistanceText(kChordTolerance) +
             "), it may be meant as a full circle or as a short arc; give its end as its start "
             "for a full circle";
    }
    const double i = block_.Has(firstOffset) ? block_.Get(firstOffset) : 0.0;
    const double j = block_.Has(secondOffset) ? block_.Get(secondOffset) : 0.0;
    // G91.1 gives the offset itself, which is kept exact; G90.1 the centre.
    const bool incremental = next.arcCenter == DistanceMode::kIncremental;
    arc.centerOffsetFirst = incremental ? i : i - x0;
    arc.centerOffsetSecond = incremental ? j : j - y0;
    const double centerFirst = incremental ? x0 + i : i;
    const double centerSecond = incremental ? y0 + j : j;
    const double r0 = std::hypot(x0 - centerFirst, y0 - centerSecond);
    const double r1 = std::hypot(x1 - centerFirst, y1 - centerSecond);
    const double difference = std::abs(r1 - r0);
    if (!std::isfinite(r0) || !std::isfinite(r1)) return "arc centre too far away";
    if (difference > kRadiusAllowance && difference > kRadiusRelativeAllowance * r0) {
      std::string reason = "the arc's end point is not on its circle (start radius ";
      AppendFixed(reason, r0, 4);
      reason += ", end radius ";
      AppendFixed(reason, r1, 4);
      return reason + ")";
    }
    if (r0 <= allowance) {
      if (!endIsStart) return "arc of radius 0 (its centre is its start point)";
      const char linearLetter = static_cast<char>('X' + axes.linear);
      if (std::abs(arc.to[axes.linear] - arc.from[axes.linear]) > allowance) {
        return "arc of radius 0 (its centre is its start point) that moves along " +
               std::string(1, linearLetter) + " alone: write it as G1";
      }
      source.notes |= kNoteZeroRadiusArc;
      return ZeroRadiusArc(source, next, target);
    }
  }
  if (endIsStart) {
    // A full circle: back to the start exactly, the rounding left out.
    arc.to[axes.first] = x0;
    arc.to[axes.second] = y0;
  }
  if (block_.Has('P')) {
    const double turns = block_.Get('P');
    if (turns < 1.0 || turns != std::floor(turns) || turns > 1000.0) {
      return "arc turns (P) must be a whole number from 1";
    }
    arc.turns = static_cast<std::int64_t>(turns);
  }
  arc.carriedWords = carried_;
  arc.trailingWords = trailing_;
  next.position = target;
  next.hasMoved = true;
  state_ = next;
  sink_.Arc(source, arc);
  return {};
}

std::string ModalReader::ZeroRadiusArc(const SourceLine& source, ModalState& next,
                                       const AxisPoint& target) {
  const AxisPoint from = next.position;
  next.position = target;
  next.hasMoved = true;
  state_ = next;
  // Copied, the line moves nowhere in X and Y; but an absolute Z would go out without
  // the surface, so such a line is written as a move to where the tool stands.
  if (!block_.Has('Z') || next.distance == DistanceMode::kIncremental) {
    sink_.PassThrough(source);
    return {};
  }
  LinearMove stay;
  stay.from = from;
  stay.to = target;
  stay.carriedWords = carried_;
  stay.trailingWords = trailing_;
  sink_.Feed(source, stay);
  return {};
}

std::string ModalReader::ReadCycle(const SourceLine& source, ModalState& next) {
  const std::string name = CodeText('G', next.cycle);
  if (next.plane != ArcPlane::kXY) return "drilling cycle " + name + " outside the XY plane (G17)";
  const bool dwells = next.cycle == 820 || next.cycle == 890;
  const bool pecks = next.cycle == 730 || next.cycle == 830;
  if (block_.Has('Z')) next.cycleBottom = block_.Get('Z');
  if (block_.Has('R')) next.cycleRetract = block_.Get('R');
  if (block_.Has('P')) {
    if (!dwells) return "P word with drilling cycle " + name + ", which does not dwell";
    if (block_.Get('P') < 0.0) return "drilling cycle " + name + " with a negative dwell (P)";
    next.cycleDwell = block_.Get('P');
  }
  if (block_.Has('Q')) {
    if (!pecks) return "Q word with drilling cycle " + name + ", which does not peck";
    next.cyclePeck = block_.Get('Q');
  }
  if (!next.cycleBottom || !next.cycleRetract) return "drilling cycle " + name + " without Z or R";
  if (dwells && !next.cycleDwell) return "drilling cycle " + name + " without a dwell (P)";
  if (pecks && !(next.cyclePeck && *next.cyclePeck > 0.0)) {
    return "drilling cycle " + name + " without a positive Q";
  }
  if (pecks && next.units == Units::kUnstated) {
    return "peck drilling (" + name +
           ") in a program that does not state its units (G20 or G21): the controller's "
           "clearance between pecks depends on them";
  }
  DrillingCycle cycle;
  if (block_.Has('L')) {
    const double repeats = block_.Get('L');
    if (repeats < 1.0 || repeats != std::floor(repeats) || repeats > kMostRepeats) {
      return "drilling cycle repeats (L) must be a whole number from 1 to " +
             LineText(static_cast<std::int64_t>(kMostRepeats));
    }
    cycle.repeats = static_cast<std::int64_t>(repeats);
  }
  const bool incremental = next.distance == DistanceMode::kIncremental;
  if (!next.position.z) {
    return "drilling cycle from a height that is not known yet (give Z with G0 first)";
  }
  if (incremental
          ? !(next.position.x && next.position.y)
          : (!block_.Has('X') && !next.position.x) || (!block_.Has('Y') && !next.position.y)) {
    return "drilling cycle at a position that is not known yet";
  }

  // The levels as the controller works them out. Under G91, R counts from the level the
  // cycles began at and Z from R; X and Y are a step each repeat makes.
  const double z = *next.position.z;
  if (!next.cycleInitialLevel) next.cycleInitialLevel = z;
  double level = *next.cycleInitialLevel;
  const double r = incremental ? *next.cycleRetract + level : *next.cycleRetract;
  const double bottom = incremental ? r + *next.cycleBottom : *next.cycleBottom;
  if (r < bottom) return "drilling cycle " + name + " with R below Z";
  cycle.cycle = next.cycle / 10;
  cycle.from = next.position;
  if (incremental) {
    cycle.x = *next.position.x;
    cycle.y = *next.position.y;
    cycle.stepX = block_.Has('X') ? block_.Get('X') : 0.0;
    cycle.stepY = block_.Has('Y') ? block_.Get('Y') : 0.0;
  } else {
    cycle.x = block_.Has('X') ? block_.Get('X') : *next.position.x;
    cycle.y = block_.Has('Y') ? block_.Get('Y') : *next.position.y;
  }
  cycle.retractPlane = r;
  cycle.bottom = bottom;
  cycle.riseFirst = level < r;
  double travel = z;
  if (cycle.riseFirst) level = travel = r;
  // Without G98 or G99 the controller's own setting applies, which the program does not
  // tell: G98's level is never below G99's, so the holes are left and reached there.
  const bool toR = next.retractToStart.has_value() && !*next.retractToStart;
  cycle.clear = toR ? r : level;
  cycle.firstTravel = travel > r ? travel : cycle.clear;
  if (dwells) cycle.dwell = next.cycleDwell;
  double lastX = 0.0;
  double lastY = 0.0;
  LastHole(cycle, lastX, lastY);
  const std::string tooLarge = "drilling cycle " + name + " reaches a coordinate too large";
  for (double value : {r, bottom, cycle.firstTravel, lastX, lastY}) {
    if (!std::isfinite(value)) return tooLarge;
  }
  if (pecks) {
    cycle.peck = next.cyclePeck;
    if ((r - bottom) / *cycle.peck > kMostPecks) {
      return "drilling cycle " + name + " with more than " +
             LineText(static_cast<std::int64_t>(kMostPecks)) + " pecks a hole (Q)";
    }
    // Where a peck is lost in the rounding of the depths, the pecks would never reach
    // the bottom.
    const double deepest = std::max(std::abs(r), std::abs(bottom));
    if (deepest - *cycle.peck == deepest) return tooLarge;
    cycle.peckClearance =
        next.units == Units::kInch ? kPeckClearanceInch : kPeckClearanceInch * kMillimetresPerInch;
  }
  cycle.carriedWords = carried_;
  cycle.trailingWords = trailing_;
  next.position = {lastX, lastY, cycle.clear};
  next.hasMoved = true;
  state_ = next;
  sink_.Cycle(source, cycle);
  return {};
}

void ModalReader::CollectWords(bool arc, bool cycle) {
  carried_.clear();
  trailing_.clear();
  const std::string_view text = block_.words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char letter = text[pos];
    const std::size_t length = 1 + DecimalNumberLength(text.substr(pos + 1));
    const std::string_view word = text.substr(pos, length);
    pos += length;
    bool keep = true;
    switch (letter) {
      case 'N':
      case 'X':
      case 'Y':
      case 'Z':
      case 'I':
      case 'J':
      case 'K':
      case 'R':
        keep = false;
        break;
      case 'P':
        keep = !arc && !cycle;
        break;
      case 'Q':
      case 'L':
        keep = !cycle;
        break;
      case 'G': {
        const CodeTenths g =
            static_cast<CodeTenths>(std::lround(ParseDecimal(word.substr(1)) * 10));
        const bool motion =
            g == 0 || g == 10 || g == 20 || g == 30 || g == 800 || IsDrillingCycle(g);
        const bool distance = g == 900 || g == 910;
        const bool retract = g == 980 || g == 990;
        keep = !motion && !distance && !(cycle && retract);
        break;
      }
      case 'M': {
        const CodeTenths m =
            static_cast<CodeTenths>(std::lround(ParseDecimal(word.substr(1)) * 10));
        if (IsStopWord(m)) {
          trailing_ += ' ';
          trailing_.append(word);
          keep = false;
        }
        break;
      }
      default:
        break;
    }
    if (keep) {
      carried_ += ' ';
      carried_.append(word);
    }
  }
  carried_ += block_.comments;
}

bool ReadModalProgram(TextLineReader& input, MoveSink& sink) {
  ModalReader reader(sink);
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
