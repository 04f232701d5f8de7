#include "gcode/ModalReader.h"

#include <algorithm>
#include <cmath>

#include "gcode/ArcCentre.h"
#include "gcode/DrillingCycleReading.h"
#include "gcode/PlaceNotKnown.h"
#include "text/Number.h"
#include "words/GCodeGroups.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

using enum RefusalKind;

// Why the modal reading refuses a G code; nullopt for a code it follows, whose group is
// known then.
std::optional<Refusal> RefuseG(CodeTenths code) {
  const std::optional<GCodeGroup> group = GroupOfG(code);
  if (code == gcode::kInverseTime) {
    return Refused(kNotFollowed, "inverse time feed (G93) is not supported");
  }
  if (group == GCodeGroup::kShift) {
    return Refused(kNotFollowed, CodeText('G', code) +
                                     " shifts the coordinates: the probe map would no longer "
                                     "line up with the work");
  }
  if (IsOtherCannedCycle(code)) {
    return Refused(kNotFollowed, "canned cycle " + CodeText('G', code) + " is not supported");
  }
  if (!group || group == GCodeGroup::kRotation) {
    return Refused(kNotFollowed, "unknown G code " + CodeText('G', code));
  }
  return std::nullopt;
}

bool HasAxisWord(const Block& block) { return block.Has('X') || block.Has('Y') || block.Has('Z'); }

std::optional<double>& Axis(AxisPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The factor from lengths in `from` to lengths in `to`; 1 when either is not stated.
double ToMapUnits(std::optional<LengthUnits> from, std::optional<LengthUnits> to) {
  if (from == to || !from || !to) return 1.0;
  return from == LengthUnits::kInches ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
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
  std::optional<Refusal> refusal;
  if (state_.ended) {
    // The controller stops at the program's end; what follows is copied unread, unless
    // it would move the machine.
    refusal = MoveAfterEnd(raw);
    if (!refusal) {
      sink_.PassThrough(source);
      return true;
    }
  } else if (percentFirst_ && IsPercentLine(raw)) {
    // A program that opens with "%" ends at the next one.
    state_.ended = true;
    state_.endLine = lineNumber_;
    state_.endCode.reset();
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
    if (!refusal && units_.TakeTooLarge()) {
      refusal = Refused(kNotFollowed,
                        "a coordinate too large once converted to the units of the program's "
                        "first moves");
    }
  }
  if (lineNumber_ == 1) percentFirst_ = IsPercentLine(raw);
  if (!refusal) return true;
  refusal->line = lineNumber_;
  sink_.Refuse(*refusal);
  state_.ended = true;
  refused_ = true;
  return false;
}

std::optional<Refusal> ModalReader::MoveAfterEnd(std::string_view raw) {
  // A line no controller reads moves nothing either.
  if (LexLine(raw, LexMode::kController, block_) || block_.grbl != GrblCommand::kNone) {
    return std::nullopt;
  }
  bool arcMode = state_.motion == MotionMode::kArcCW || state_.motion == MotionMode::kArcCCW;
  for (std::size_t k = 0; k < block_.gCount; ++k) {
    const CodeTenths g = block_.gCodes[k];
    if (g == gcode::kRapid || g == gcode::kFeed || g == gcode::kCancelCycle || IsDrillingCycle(g)) {
      arcMode = false;
    }
    if (g == gcode::kArcClockwise || g == gcode::kArcCounterClockwise) arcMode = true;
  }
  if (!HasAxisWord(block_) && !(arcMode && GivesArcWords(block_))) return std::nullopt;
  std::string reason = "move after the end of the program (";
  reason += state_.endCode ? CodeText('M', *state_.endCode) : std::string("%");
  reason += " at line " + std::to_string(state_.endLine) +
            "): grbl runs what a sender keeps streaming, and would cut it uncompensated; "
            "remove the lines after the end";
  return Refused(kAfterEnd, std::move(reason));
}

std::optional<Refusal> ModalReader::ReadBlock(const SourceLine& lineIn) {
  if (auto refusal = LexLine(lineIn.text, LexMode::kController, block_)) return refusal;
  SourceLine source = lineIn;
  if (block_.grbl != GrblCommand::kNone) {
    // A sender passes it to grbl; homing and jogging leave the tool anywhere.
    source.notes |= kNoteGrblCommand;
    if (block_.grbl == GrblCommand::kPositionLost) state_.position = AxisPoint{};
    sink_.PassThrough(source);
    return std::nullopt;
  }
  if (block_.nestedComment) source.notes |= kNoteNestedComment;
  decimals_ = std::max(decimals_, block_.decimals);
  if (block_.IsEmpty()) {
    sink_.PassThrough(source);
    return std::nullopt;
  }

  // Stage 1: every G code in its group; two of one group is an error on a controller.
  std::array<std::optional<CodeTenths>, static_cast<std::size_t>(GCodeGroup::kCount)> codes;
  for (std::size_t k = 0; k < block_.gCount; ++k) {
    const CodeTenths code = block_.gCodes[k];
    if (auto refusal = RefuseG(code)) return refusal;
    const GCodeGroup group = *GroupOfG(code);
    std::optional<CodeTenths>& slot = codes[static_cast<std::size_t>(group)];
    if (slot) {
      if (group == GCodeGroup::kMotion)
        return Refused(kControllerStops, "two motion codes in one block");
      return Refused(kControllerStops, "two G codes of one modal group in one block (" +
                                           CodeText('G', *slot) + ", " + CodeText('G', code) + ")");
    }
    slot = code;
  }
  auto code = [&](GCodeGroup g) { return codes[static_cast<std::size_t>(g)]; };

  // Stage 2: M words and the words that are reported.
  for (std::size_t k = 0; k < block_.mCount; ++k) {
    const CodeTenths m = block_.mCodes[k];
    if (m == mcode::kCallSubprogram || m == mcode::kReturnSubprogram) {
      return Refused(kNotFollowed, "subprogram calls (M98, M99) are not supported");
    }
    if (m == mcode::kToolChange) source.notes |= kNoteToolChange;
  }
  if (block_.Has('T')) source.notes |= kNoteToolChange;
  if (code(GCodeGroup::kToolLength)) source.notes |= kNoteToolLength;

  // Stage 3: the modal settings the block asks for, on a copy of the state.
  ModalState next = state_;
  if (auto plane = code(GCodeGroup::kPlane)) next.plane = PlaneOf(*plane);
  if (auto distance = code(GCodeGroup::kDistance)) {
    next.distance =
        *distance == gcode::kAbsolute ? DistanceMode::kAbsolute : DistanceMode::kIncremental;
  }
  if (auto arcCenter = code(GCodeGroup::kArcCenter)) {
    next.arcCenter = *arcCenter == gcode::kArcCentreAbsolute ? DistanceMode::kAbsolute
                                                             : DistanceMode::kIncremental;
  }
  if (auto units = code(GCodeGroup::kUnits)) {
    const LengthUnits asked =
        *units == gcode::kInches ? LengthUnits::kInches : LengthUnits::kMillimetres;
    if (next.hasMoved && asked != next.units) {
      if (!next.units) {
        return Refused(kNotFollowed,
                       "units stated after the first move: the moves before it are in the "
                       "controller's own units, which the probe map cannot know (state G20 or "
                       "G21 before the first move)");
      }
      const bool cycleEnds = code(GCodeGroup::kCancelCycle) || code(GCodeGroup::kMotion);
      if (next.motion == MotionMode::kCycle && !cycleEnds) {
        return Refused(kNotFollowed,
                       "a change of units during a drilling cycle (end the cycle with G80 first)");
      }
      // The controller reads the numbers that follow in the new units, the tool where it
      // stands.
      const double factor = ToMapUnits(next.units, asked);
      for (std::optional<double>* axis : {&next.position.x, &next.position.y, &next.position.z}) {
        if (*axis) **axis *= factor;
        if (*axis && !std::isfinite(**axis)) {
          return Refused(kNotFollowed, "a coordinate too large in the new units");
        }
      }
      source.notes |= kNoteUnitsChange;
    }
    next.units = asked;
  }
  // Until the first move the probe map takes the program's units; after it, each move is
  // told in the units of the first one.
  if (!state_.hasMoved) mapUnits_ = next.units;
  units_.SetToMap(ToMapUnits(next.units, mapUnits_));
  if (auto offset = code(GCodeGroup::kWorkOffset)) {
    if (next.hasMoved && *offset != next.workOffset) {
      return Refused(kNotFollowed,
                     "a change of work offset after the first move: the probe map would no longer "
                     "line up with the work");
    }
    next.workOffset = *offset;
  }
  if (auto feedMode = code(GCodeGroup::kFeedMode)) {
    next.feedPerRevolution = *feedMode == gcode::kPerRevolution;
  }
  if (block_.Has('F')) next.feed = block_.Get('F');
  if (auto cutter = code(GCodeGroup::kCutter)) {
    next.cutterCompensation = *cutter != gcode::kCutterOff;
  }
  if (auto retract = code(GCodeGroup::kRetract)) {
    next.retractToStart = *retract == gcode::kRetractToStart;
  }
  if (code(GCodeGroup::kCancelCycle) && !code(GCodeGroup::kMotion)) next.motion = MotionMode::kNone;
  if (auto motion = code(GCodeGroup::kMotion)) {
    switch (*motion) {
      case gcode::kRapid:
        next.motion = MotionMode::kRapid;
        break;
      case gcode::kFeed:
        next.motion = MotionMode::kFeed;
        break;
      case gcode::kArcClockwise:
        next.motion = MotionMode::kArcCW;
        break;
      case gcode::kArcCounterClockwise:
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
    if (block_.mCodes[k] == mcode::kEnd || block_.mCodes[k] == mcode::kEndAndRewind) {
      next.ended = true;
      next.endLine = source.number;
      next.endCode = block_.mCodes[k];
    }
  }
  source.incrementalAfter = next.distance == DistanceMode::kIncremental;

  // Stage 4: the non-modal codes. Those that take the axis words for themselves are
  // copied; G4, G28.1 and G30.1 take none, and a controller moves on the line's axis
  // words in the motion mode in force ("G4 P0.5 X20" dwells, then cuts to X20).
  const std::optional<CodeTenths> nonModal = code(GCodeGroup::kNonModal);
  const bool movesThrough = nonModal && (*nonModal == gcode::kDwell || *nonModal == gcode::kSetHome ||
                                         *nonModal == gcode::kSetSecondHome);
  if (nonModal && !movesThrough) {
    switch (*nonModal) {
      case gcode::kMachineCoordinates: {
        if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kFeed) {
          return Refused(kControllerStops, "G53 needs G0 or G1");
        }
        source.notes |= kNoteMachineCoordinates;
        // Machine coordinates are not the work's: the axes moved are unknown after it.
        ForgetNamedAxes(block_, next.position, false);
        break;
      }
      case gcode::kReturnHome:
      case gcode::kReturnSecondHome:
        // Only the axes named go by the intermediate point to home; without any, all go.
        source.notes |= kNoteHome;
        ForgetNamedAxes(block_, next.position, true);
        break;
      case gcode::kSetOffsets: {
        const double l = block_.Has('L') ? block_.Get('L') : -1.0;
        if (l == 2.0 || l == 20.0) {
          return Refused(kNotFollowed,
                         "G10 L2/L20 sets a work offset: the probe map would no longer line up "
                         "with the work");
        }
        if (l != 0.0 && l != 1.0 && l != 10.0 && l != 11.0) {
          return Refused(kControllerStops, "G10 without L0, L1, L10, L11 (tool table), L2 or L20");
        }
        // The tool table's values move nothing, but a copied line never leaves a
        // position it names behind.
        ForgetNamedAxes(block_, next.position, false);
        break;
      }
      default:
        break;
    }
    if (code(GCodeGroup::kMotion) && HasAxisWord(block_) && *nonModal != gcode::kMachineCoordinates) {
      return Refused(kControllerStops,
                     "a motion code and " + CodeText('G', *nonModal) + " share the axis words");
    }
    state_ = next;
    sink_.PassThrough(source);
    return std::nullopt;
  }

  const bool arcMode = next.motion == MotionMode::kArcCW || next.motion == MotionMode::kArcCCW;
  const bool cycleMode = next.motion == MotionMode::kCycle;
  if (!arcMode && (block_.Has('I') || block_.Has('J') || block_.Has('K'))) {
    return Refused(kControllerStops, "I, J or K word without an arc to use it");
  }
  if (!arcMode && !cycleMode && block_.Has('R')) {
    return Refused(kControllerStops, "R word without an arc or cycle to use it");
  }
  if (cycleMode && !HasAxisWord(block_)) {
    // The controller drills only where a block gives X, Y or Z, and stops on the words
    // for a hole without one.
    if (code(GCodeGroup::kMotion)) {
      return Refused(kControllerStops,
                     "drilling cycle " + CodeText('G', next.cycle) + " without X, Y or Z");
    }
    if (block_.mCount == 0) {
      for (char letter : {'R', 'P', 'Q', 'L'}) {
        if (block_.Has(letter)) {
          return Refused(kControllerStops,
                         std::string(1, letter) + " word without a hole to use it (X, Y or Z)");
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
    return std::nullopt;
  }
  if (movesThrough) {
    const std::string name = CodeText('G', *nonModal);
    if (cycleMode) {
      return Refused(kNotFollowed, name + " with axis words while a drilling cycle is in force");
    }
    if (*nonModal == gcode::kDwell && arcMode) {
      return Refused(kNotFollowed,
                     "G4 on an arc's line: its P would be both the dwell and the arc's turns");
    }
  }
  if (next.cutterCompensation) {
    return Refused(kNotFollowed,
                   "moves with cutter radius compensation (G41/G42) are not supported");
  }
  // A controller stops on a cut without a feed rate rather than guess one; the first is
  // reported, as the operator must set one before running the program.
  if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kNone &&
      !(next.feed && *next.feed > 0.0) && !noFeedRateNoted_) {
    source.notes |= kNoteNoFeedRate;
    noFeedRateNoted_ = true;
  }
  std::optional<Refusal> refusal;
  switch (next.motion) {
    case MotionMode::kNone:
      return Refused(kControllerStops, "axis words without a motion mode (after G80)");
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

std::optional<Refusal> ModalReader::Target(const ModalState& next, AxisPoint& target) const {
  target = next.position;
  constexpr char kLetters[3] = {'X', 'Y', 'Z'};
  for (int axis = 0; axis < 3; ++axis) {
    const char letter = kLetters[axis];
    if (!block_.Has(letter)) continue;
    std::optional<double>& value = Axis(target, axis);
    if (next.distance == DistanceMode::kIncremental) {
      if (!value) {
        return Refused(kPlaceUnknown, std::string("incremental move along ") + letter +
                                          " from a position that is not known yet");
      }
      *value += block_.Get(letter);
    } else {
      value = block_.Get(letter);
    }
    if (!std::isfinite(*value)) {
      return Refused(kNotFollowed, std::string("coordinate ") + letter + " is too large");
    }
  }
  return std::nullopt;
}

std::optional<Refusal> ModalReader::ReadLinear(const SourceLine& sourceIn, ModalState& next,
                                               bool rapid) {
  SourceLine source = sourceIn;
  LinearMove move;
  move.from = next.position;
  if (auto refusal = Target(next, move.to)) return refusal;
  const bool alongZ = !block_.Has('X') && !block_.Has('Y') && move.to.z;
  const bool placeKnown = move.from.x && move.from.y;
  if (!rapid && !move.from.AllKnown() && !(alongZ && placeKnown)) {
    // (A plunge or retract at a known X, Y needs no start height: it is vertical there.)
    // From a place not known, only a move that stays above the work's top (Z 0, as the
    // probing program assumes) is safe: it clears the highest probed point, as a rapid
    // does. Along Z alone the tool rises or sinks where it stands; across, it must start
    // at a known height too.
    if (alongZ && *move.to.z < 0.0) {
      return Refused(kPlaceUnknown, std::string(kCutWherePlaceUnknown));
    }
    const bool staysAbove =
        alongZ || (move.from.z && *move.from.z >= 0.0 && move.to.z && *move.to.z >= 0.0);
    if (!staysAbove) return Refused(kPlaceUnknown, std::string(kFeedFromPlaceUnknown));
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
  return std::nullopt;
}

std::optional<Refusal> ModalReader::ReadArc(const SourceLine& sourceIn, ModalState& next) {
  if (!next.position.AllKnown()) {
    return Refused(kPlaceUnknown, "arc from a position that is not known yet");
  }
  SourceLine source = sourceIn;
  AxisPoint target;
  if (auto refusal = Target(next, target)) return refusal;
  ArcMove arc;
  arc.from[0] = *next.position.x;
  arc.from[1] = *next.position.y;
  arc.from[2] = *next.position.z;
  arc.to[0] = *target.x;
  arc.to[1] = *target.y;
  arc.to[2] = *target.z;
  arc.plane = next.plane;
  arc.clockwise = next.motion == MotionMode::kArcCW;
  if (auto refusal = FindArcCentre(block_, next.arcCenter, RoundingAllowance(decimals_, next.units),
                                   arc, source.notes)) {
    return refusal;
  }
  if (source.notes & kNoteZeroRadiusArc) return ZeroRadiusArc(source, next, target);
  arc.carriedWords = carried_;
  arc.trailingWords = trailing_;
  next.position = target;
  next.hasMoved = true;
  state_ = next;
  sink_.Arc(source, arc);
  return std::nullopt;
}

std::optional<Refusal> ModalReader::ZeroRadiusArc(const SourceLine& source, ModalState& next,
                                                  const AxisPoint& target) {
  const AxisPoint from = next.position;
  next.position = target;
  next.hasMoved = true;
  state_ = next;
  // Copied, the line moves nowhere in X and Y; but an absolute Z would go out without
  // the surface, so such a line is written as a move to where the tool stands.
  if (!block_.Has('Z') || next.distance == DistanceMode::kIncremental) {
    sink_.PassThrough(source);
    return std::nullopt;
  }
  LinearMove stay;
  stay.from = from;
  stay.to = target;
  stay.carriedWords = carried_;
  stay.trailingWords = trailing_;
  sink_.Feed(source, stay);
  return std::nullopt;
}

std::optional<Refusal> ModalReader::ReadCycle(const SourceLine& source, ModalState& next) {
  DrillingCycle cycle;
  if (auto refusal = ReadDrillingCycle(block_, next, cycle)) return refusal;
  cycle.carriedWords = carried_;
  cycle.trailingWords = trailing_;
  state_ = next;
  sink_.Cycle(source, cycle);
  return std::nullopt;
}

void ModalReader::CollectWords(bool arc, bool cycle) {
  carried_.clear();
  trailing_.clear();
  for (const Word& read : block_.words) {
    const std::string_view word = block_.TextOf(read);
    bool keep = true;
    switch (read.letter) {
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
        const CodeTenths g = *CodeOf(read.value);
        const std::optional<GCodeGroup> group = GroupOfG(g);
        const bool motion = group == GCodeGroup::kMotion || group == GCodeGroup::kCancelCycle;
        const bool distance = group == GCodeGroup::kDistance;
        const bool retract = group == GCodeGroup::kRetract;
        keep = !motion && !distance && !(cycle && retract);
        break;
      }
      case 'M': {
        const CodeTenths m = *CodeOf(read.value);
        if (IsStopCode(m)) {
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
