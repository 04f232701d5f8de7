#include "gcode/BlockPlan.h"

#include <algorithm>
#include <array>
#include <string>

#include "gcode/MachineReach.h"
#include "gcode/MapCoordinatesSink.h"
#include "gcode/ModalMoves.h"
#include "gcode/OffsetReading.h"
#include "words/GCodeGroups.h"

namespace orvane {
namespace {

using enum RefusalKind;

// The block's G code of each group, at most one.
using GroupCodes =
    std::array<std::optional<CodeTenths>, static_cast<std::size_t>(GCodeGroup::kCount)>;

std::optional<CodeTenths> CodeOfGroup(const GroupCodes& codes, GCodeGroup group) {
  return codes[static_cast<std::size_t>(group)];
}

bool HasAxisWord(const Block& block) { return block.Has('X') || block.Has('Y') || block.Has('Z'); }

bool GivesArcWords(const Block& block) {
  return block.Has('I') || block.Has('J') || block.Has('K') || block.Has('R');
}

// True when a block gives a length other than 0, one that means another thing in inches
// than in millimetres: a coordinate, a centre, a radius, a peck, or the feed rate of a
// move at feed (`feed`).
bool GivesALength(const Block& block, bool feed) {
  for (const Word& word : block.words) {
    const bool length = word.letter == 'X' || word.letter == 'Y' || word.letter == 'Z' ||
                        word.letter == 'I' || word.letter == 'J' || word.letter == 'K' ||
                        word.letter == 'R' || word.letter == 'Q' || (feed && word.letter == 'F');
    if (length && word.value != 0.0) return true;
  }
  return false;
}

// The axes a copied line names are unknown after it; a return to home without axis
// words moves them all.
void ForgetNamedAxes(const Block& block, AxisPoint& position, bool noneMeansAll) {
  const bool all = noneMeansAll && !HasAxisWord(block);
  if (all || block.Has('X')) position.x.reset();
  if (all || block.Has('Y')) position.y.reset();
  if (all || block.Has('Z')) position.z.reset();
}

// Why the modal reading refuses a G code; nullopt for a code it follows, whose group is
// known then.
std::optional<Refusal> RefuseG(CodeTenths code) {
  const std::optional<GCodeGroup> group = GroupOfG(code);
  if (code == gcode::kInverseTime) {
    return Refused(kNotFollowed, "inverse time feed (G93) is not supported");
  }
  if (IsOtherCannedCycle(code)) {
    return Refused(kNotFollowed, "canned cycle " + CodeText('G', code) + " is not supported");
  }
  if (!group || group == GCodeGroup::kRotation) {
    return Refused(kNotFollowed, "unknown G code " + CodeText('G', code));
  }
  return std::nullopt;
}

// Every G code in its group: two of one group is an error on a controller.
std::optional<Refusal> GroupTheCodes(const Block& block, GroupCodes& codes) {
  for (std::size_t k = 0; k < block.gCount; ++k) {
    const CodeTenths code = block.gCodes[k];
    if (auto refusal = RefuseG(code)) return refusal;
    const GCodeGroup group = *GroupOfG(code);
    std::optional<CodeTenths>& slot = codes[static_cast<std::size_t>(group)];
    if (slot) {
      if (group == GCodeGroup::kMotion) {
        return Refused(kControllerStops, "two motion codes in one block");
      }
      return Refused(kControllerStops, "two G codes of one modal group in one block (" +
                                           CodeText('G', *slot) + ", " + CodeText('G', code) + ")");
    }
    slot = code;
  }
  return std::nullopt;
}

// The M codes, and the words the operator is told of.
std::optional<Refusal> CheckMCodes(const Block& block, const GroupCodes& codes, BlockPlan& plan) {
  for (std::size_t k = 0; k < block.mCount; ++k) {
    const CodeTenths m = block.mCodes[k];
    if (m == mcode::kCallSubprogram || m == mcode::kReturnSubprogram) {
      return Refused(kNotFollowed, "subprogram calls (M98, M99) are not supported");
    }
    if (m == mcode::kToolChange) plan.notes |= kNoteToolChange;
  }
  if (block.Has('T')) plan.notes |= kNoteToolChange;
  if (CodeOfGroup(codes, GCodeGroup::kToolLength)) plan.notes |= kNoteToolLength;
  return std::nullopt;
}

// G20 or G21. A change after the first move converts where the tool stands; the probe
// map stays in the units of the first move.
std::optional<Refusal> SetUnits(CodeTenths code, const GroupCodes& codes, BlockPlan& plan) {
  ModalState& next = plan.next.modal;
  const LengthUnits asked =
      code == gcode::kInches ? LengthUnits::kInches : LengthUnits::kMillimetres;
  if (!next.units && next.lengthBeforeUnits) {
    return Refused(kNotFollowed,
                   "units stated after the first move: the moves before it are in the "
                   "controller's own units, which the probe map cannot know (state G20 or "
                   "G21 before the first move)");
  }
  if (next.units && next.hasMoved && asked != *next.units) {
    const bool cycleEnds =
        CodeOfGroup(codes, GCodeGroup::kCancelCycle) || CodeOfGroup(codes, GCodeGroup::kMotion);
    if (next.motion == MotionMode::kCycle && !cycleEnds) {
      return Refused(kNotFollowed,
                     "a change of units during a drilling cycle (end the cycle with G80 first)");
    }
    // The controller reads the numbers that follow in the new units, the tool where it
    // stands.
    const double factor = ToMapUnits(next.units, asked);
    for (std::optional<double>* axis : {&next.position.x, &next.position.y, &next.position.z}) {
      if (*axis) **axis *= factor;
    }
    // The offsets too are lengths the controller holds, not numbers.
    for (AxisLengths* lengths : {&next.shift, &next.workShift}) {
      for (double& length : *lengths) length *= factor;
    }
    if (next.storedShift) {
      for (double& length : *next.storedShift) length *= factor;
    }
    plan.notes |= kNoteUnitsChange;
  }
  next.units = asked;
  return std::nullopt;
}

// The motion mode the block asks for; a drilling cycle that starts, or follows another
// one, takes none of the cycle words before.
void SetMotion(CodeTenths code, const ModalState& now, ModalState& next) {
  switch (code) {
    case gcode::kRapid:
      next.motion = MotionMode::kRapid;
      return;
    case gcode::kFeed:
      next.motion = MotionMode::kFeed;
      return;
    case gcode::kArcClockwise:
      next.motion = MotionMode::kArcCW;
      return;
    case gcode::kArcCounterClockwise:
      next.motion = MotionMode::kArcCCW;
      return;
    default:
      if (now.motion != MotionMode::kCycle || now.cycle != code) {
        next.cycleBottom.reset();
        next.cycleRetract.reset();
        next.cycleDwell.reset();
        next.cyclePeck.reset();
      }
      next.motion = MotionMode::kCycle;
      next.cycle = code;
      return;
  }
}

// The modal settings the block asks for, on the copy.
std::optional<Refusal> SetModes(const Block& block, const GroupCodes& codes, std::int64_t line,
                                const ReadingState& now, BlockPlan& plan) {
  ModalState& next = plan.next.modal;
  if (auto plane = CodeOfGroup(codes, GCodeGroup::kPlane)) next.plane = PlaneOf(*plane);
  if (auto distance = CodeOfGroup(codes, GCodeGroup::kDistance)) {
    next.distance =
        *distance == gcode::kAbsolute ? DistanceMode::kAbsolute : DistanceMode::kIncremental;
  }
  if (auto arcCenter = CodeOfGroup(codes, GCodeGroup::kArcCenter)) {
    next.arcCenter = *arcCenter == gcode::kArcCentreAbsolute ? DistanceMode::kAbsolute
                                                             : DistanceMode::kIncremental;
  }
  if (auto units = CodeOfGroup(codes, GCodeGroup::kUnits)) {
    if (auto refusal = SetUnits(*units, codes, plan)) return refusal;
  }
  // Until the units are settled (by the first move, or the first move with a length
  // where the program states them later) the probe map takes the program's units, unless
  // they were given; after, each move is told in the map's units.
  const bool unitsSettled = now.modal.hasMoved && (now.modal.units || now.modal.lengthBeforeUnits);
  if (!unitsSettled && !now.mapUnitsGiven) plan.next.mapUnits = next.units;
  plan.next.toMap = ToMapUnits(next.units, plan.next.mapUnits);
  if (auto offset = CodeOfGroup(codes, GCodeGroup::kWorkOffset)) {
    if (next.hasMoved && *offset != next.workOffset) {
      return Refused(kNotFollowed,
                     "a change of work offset after the first move: the probe map would no longer "
                     "line up with the work");
    }
    next.workOffset = *offset;
  }
  if (auto feedMode = CodeOfGroup(codes, GCodeGroup::kFeedMode)) {
    next.feedPerRevolution = *feedMode == gcode::kPerRevolution;
  }
  if (block.Has('F')) next.feed = block.Get('F');
  if (auto cutter = CodeOfGroup(codes, GCodeGroup::kCutter)) {
    next.cutterCompensation = *cutter != gcode::kCutterOff;
  }
  if (auto retract = CodeOfGroup(codes, GCodeGroup::kRetract)) {
    next.retractToStart = *retract == gcode::kRetractToStart;
  }
  const std::optional<CodeTenths> motion = CodeOfGroup(codes, GCodeGroup::kMotion);
  if (CodeOfGroup(codes, GCodeGroup::kCancelCycle) && !motion) next.motion = MotionMode::kNone;
  if (motion) SetMotion(*motion, now.modal, next);
  if (next.motion != MotionMode::kCycle) next.cycleInitialLevel.reset();
  for (std::size_t k = 0; k < block.mCount; ++k) {
    if (block.mCodes[k] == mcode::kEnd || block.mCodes[k] == mcode::kEndAndRewind) {
      next.ended = true;
      next.endLine = line;
      next.endCode = block.mCodes[k];
    }
  }
  return std::nullopt;
}

// A coordinate no machine reaches, in the units in force for the block.
std::optional<Refusal> CheckReach(const Block& block, std::optional<LengthUnits> units) {
  for (const Word& word : block.words) {
    const bool coordinate = word.letter == 'X' || word.letter == 'Y' || word.letter == 'Z' ||
                            word.letter == 'I' || word.letter == 'J' || word.letter == 'K' ||
                            word.letter == 'R';
    if (coordinate && !WithinReach(word.value, units)) {
      return BeyondReach("coordinate " + std::string(block.TextOf(word)), units);
    }
  }
  return std::nullopt;
}

// A non-modal code that takes the axis words for itself: the line is copied, and what it
// does to where the tool stands is followed.
std::optional<Refusal> PlanNonModal(const Block& block, CodeTenths nonModal,
                                    const GroupCodes& codes, BlockPlan& plan) {
  ModalState& next = plan.next.modal;
  switch (nonModal) {
    case gcode::kMachineCoordinates: {
      if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kFeed) {
        return Refused(kControllerStops, "G53 needs G0 or G1");
      }
      plan.notes |= kNoteMachineCoordinates;
      // Machine coordinates are not the work's: the axes moved are unknown after it. Z
      // moved alone goes where the program keeps it clear of everything.
      ForgetNamedAxes(block, next.position, false);
      if (block.Has('Z')) next.zAtHome = !block.Has('X') && !block.Has('Y');
      break;
    }
    case gcode::kReturnHome:
    case gcode::kReturnSecondHome:
      // Only the axes named go by the intermediate point to home; without any, all go.
      plan.notes |= kNoteHome;
      ForgetNamedAxes(block, next.position, true);
      if (block.Has('Z') || !HasAxisWord(block)) next.zAtHome = true;
      break;
    case gcode::kSetOffsets: {
      const double l = block.Has('L') ? block.Get('L') : -1.0;
      if (l == 2.0) {
        return Refused(kNotFollowed,
                       "G10 L2 sets a work offset: the probe map would no longer line up with "
                       "the work");
      }
      if (l == 20.0) {
        if (auto refusal = ReadWorkOffsetSet(block, next)) return refusal;
        plan.notes |= kNoteOffset;
        if (block.Has('Z')) plan.notes |= kNoteZWhereToolStands;
        if (!next.units && GivesALength(block, false)) next.lengthBeforeUnits = true;
        break;
      }
      if (l != 0.0 && l != 1.0 && l != 10.0 && l != 11.0) {
        return Refused(kControllerStops, "G10 without L0, L1, L10, L11 (tool table), L2 or L20");
      }
      // The tool table's values move nothing, but a copied line never leaves a position it
      // names behind.
      ForgetNamedAxes(block, next.position, false);
      if (block.Has('Z')) next.zAtHome = false;
      break;
    }
    default:
      break;
  }
  if (CodeOfGroup(codes, GCodeGroup::kMotion) && HasAxisWord(block) &&
      nonModal != gcode::kMachineCoordinates) {
    return Refused(kControllerStops,
                   "a motion code and " + CodeText('G', nonModal) + " share the axis words");
  }
  return std::nullopt;
}

// The words a motion needs, on a block that may move; nullopt with the plan a copy when
// it does not move.
std::optional<Refusal> CheckMotionWords(const Block& block, const GroupCodes& codes,
                                        const BlockPlan& plan) {
  const ModalState& next = plan.next.modal;
  const bool arcMode = next.motion == MotionMode::kArcCW || next.motion == MotionMode::kArcCCW;
  const bool cycleMode = next.motion == MotionMode::kCycle;
  if (!arcMode && (block.Has('I') || block.Has('J') || block.Has('K'))) {
    return Refused(kControllerStops, "I, J or K word without an arc to use it");
  }
  if (!arcMode && !cycleMode && block.Has('R')) {
    return Refused(kControllerStops, "R word without an arc or cycle to use it");
  }
  if (cycleMode && !HasAxisWord(block)) {
    // The controller drills only where a block gives X, Y or Z, and stops on the words
    // for a hole without one.
    if (CodeOfGroup(codes, GCodeGroup::kMotion)) {
      return Refused(kControllerStops,
                     "drilling cycle " + CodeText('G', next.cycle) + " without X, Y or Z");
    }
    if (block.mCount == 0) {
      for (char letter : {'R', 'P', 'Q', 'L'}) {
        if (block.Has(letter)) {
          return Refused(kControllerStops,
                         std::string(1, letter) + " word without a hole to use it (X, Y or Z)");
        }
      }
    }
  }
  return std::nullopt;
}

// G4, G28.1 and G30.1 leave the line's axis words to the motion mode in force, as a
// controller does ("G4 P0.5 X20" dwells, then cuts to X20), where its other words allow.
std::optional<Refusal> CheckMovingThrough(CodeTenths nonModal, const ModalState& next) {
  const std::string name = CodeText('G', nonModal);
  if (next.motion == MotionMode::kCycle) {
    return Refused(kNotFollowed, name + " with axis words while a drilling cycle is in force");
  }
  const bool arcMode = next.motion == MotionMode::kArcCW || next.motion == MotionMode::kArcCCW;
  if (nonModal == gcode::kDwell && arcMode) {
    return Refused(kNotFollowed,
                   "G4 on an arc's line: its P would be both the dwell and the arc's turns");
  }
  return std::nullopt;
}

// The move the block makes in the motion mode it leaves.
std::optional<Refusal> PlanMove(const Block& block, BlockPlan& plan) {
  switch (plan.next.modal.motion) {
    case MotionMode::kNone:
      return Refused(kControllerStops, "axis words without a motion mode (after G80)");
    case MotionMode::kRapid:
      return PlanStraight(block, true, plan);
    case MotionMode::kFeed:
      return PlanStraight(block, false, plan);
    case MotionMode::kArcCW:
    case MotionMode::kArcCCW:
      return PlanArc(block, plan);
    case MotionMode::kCycle:
      return PlanCycle(block, plan);
  }
  return std::nullopt;
}

// Where the block leaves the tool, when no machine reaches it: steps under G91 and
// drilling-cycle repeats add up beyond what any word may say. Every move starts and ends
// at such a place, so every number the writer is told stays within a few times the
// bound, in any units.
std::optional<Refusal> CheckPlaceReached(const ModalState& next) {
  constexpr char kLetters[3] = {'X', 'Y', 'Z'};
  const std::optional<double>* axes[3] = {&next.position.x, &next.position.y, &next.position.z};
  for (int axis = 0; axis < 3; ++axis) {
    const std::optional<double>& value = *axes[axis];
    if (value && !WithinReach(*value, next.units)) {
      return BeyondReach(Reaching(kLetters[axis], *value), next.units);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> PlanBlock(const Block& block, std::int64_t line, const ReadingState& now,
                                 BlockPlan& plan) {
  plan.next = now;
  ModalState& next = plan.next.modal;
  if (block.grbl != GrblCommand::kNone) {
    // A sender passes it to grbl; homing and jogging leave the tool anywhere.
    plan.notes |= kNoteGrblCommand;
    if (block.grbl == GrblCommand::kPositionLost) next.position = AxisPoint{};
    return std::nullopt;
  }
  if (block.nestedComment) plan.notes |= kNoteNestedComment;
  plan.next.decimals = std::max(now.decimals, block.decimals);
  if (block.IsEmpty()) return std::nullopt;

  GroupCodes codes;
  if (auto refusal = GroupTheCodes(block, codes)) return refusal;
  if (auto refusal = CheckMCodes(block, codes, plan)) return refusal;
  if (auto refusal = SetModes(block, codes, line, now, plan)) return refusal;
  if (auto refusal = CheckReach(block, next.units)) return refusal;

  const std::optional<CodeTenths> nonModal = CodeOfGroup(codes, GCodeGroup::kNonModal);
  if (const std::optional<CodeTenths> shift = CodeOfGroup(codes, GCodeGroup::kShift)) {
    if (nonModal) {
      // Both are of one group to a controller, the codes that use the axis words for
      // themselves.
      return Refused(kControllerStops, "two G codes of one modal group in one block (" +
                                           CodeText('G', *nonModal) + ", " + CodeText('G', *shift) +
                                           ")");
    }
    const bool takesAxisWords = *shift == gcode::kShift || *shift == gcode::kLocalOffset;
    if (takesAxisWords && CodeOfGroup(codes, GCodeGroup::kMotion) && HasAxisWord(block)) {
      return Refused(kControllerStops,
                     "a motion code and " + CodeText('G', *shift) + " share the axis words");
    }
    if (auto refusal = ReadShift(block, *shift, next)) return refusal;
    plan.notes |= kNoteOffset;
    if (*shift == gcode::kShift && block.Has('Z')) plan.notes |= kNoteZWhereToolStands;
    if (takesAxisWords) {
      if (!next.units && GivesALength(block, false)) next.lengthBeforeUnits = true;
      return CheckPlaceReached(next);
    }
  }
  const bool movesThrough =
      nonModal && (*nonModal == gcode::kDwell || *nonModal == gcode::kSetHome ||
                   *nonModal == gcode::kSetSecondHome);
  if (nonModal && !movesThrough) {
    if (auto refusal = PlanNonModal(block, *nonModal, codes, plan)) return refusal;
    return CheckPlaceReached(next);
  }
  if (auto refusal = CheckMotionWords(block, codes, plan)) return refusal;
  // An arc with a centre or radius but no axis word is a full circle back to where it
  // starts ("G2 I5").
  const bool arcMode = next.motion == MotionMode::kArcCW || next.motion == MotionMode::kArcCCW;
  if (!HasAxisWord(block) && !(arcMode && GivesArcWords(block))) return std::nullopt;
  if (movesThrough) {
    if (auto refusal = CheckMovingThrough(*nonModal, next)) return refusal;
  }
  if (next.cutterCompensation) {
    return Refused(kNotFollowed,
                   "moves with cutter radius compensation (G41/G42) are not supported");
  }
  // A controller stops on a cut without a feed rate rather than guess one; the first is
  // reported, as the operator must set one before running the program.
  if (next.motion != MotionMode::kRapid && next.motion != MotionMode::kNone &&
      !(next.feed && *next.feed > 0.0) && !now.noFeedRateNoted) {
    plan.notes |= kNoteNoFeedRate;
    plan.next.noFeedRateNoted = true;
  }
  if (auto refusal = PlanMove(block, plan)) return refusal;
  if (!next.units && GivesALength(block, next.motion != MotionMode::kRapid)) {
    next.lengthBeforeUnits = true;
  }
  return CheckPlaceReached(next);
}

}  // namespace orvane
