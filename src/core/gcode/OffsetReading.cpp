#include "gcode/OffsetReading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gcode/MachineReach.h"
#include "text/Number.h"

namespace orvane {
namespace {

using enum RefusalKind;

constexpr char kLetters[3] = {'X', 'Y', 'Z'};

std::optional<double>& Axis(AxisPoint& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool NamesAnAxis(const Block& block) { return block.Has('X') || block.Has('Y') || block.Has('Z'); }

// Where the tool stands along an axis the line names must be known: the offset set is
// measured from there.
std::optional<Refusal> CheckPlaceKnown(const Block& block, const ModalState& next,
                                       const std::string& name) {
  AxisPoint position = next.position;
  for (int axis = 0; axis < 3; ++axis) {
    if (block.Has(kLetters[axis]) && !Axis(position, axis)) {
      return Refused(kPlaceUnknown, name + " at a position that is not known yet (along " +
                                        kLetters[axis] +
                                        "): the offset it sets depends on where the tool "
                                        "stands; give X, Y and Z with G0 first");
    }
  }
  return std::nullopt;
}

// The tool's coordinates once `from` is taken off the offset in force and `to` put on.
void MoveCoordinates(ModalState& next, const AxisLengths& from, const AxisLengths& to) {
  for (int axis = 0; axis < 3; ++axis) {
    std::optional<double>& value = Axis(next.position, axis);
    if (value) *value += from[static_cast<std::size_t>(axis)] - to[static_cast<std::size_t>(axis)];
  }
}

// An offset grown beyond any machine's reach: repeated G92 lines add up.
std::optional<Refusal> CheckShiftReach(const ModalState& next) {
  const AxisLengths toStart = ShiftToStart(next);
  for (int axis = 0; axis < 3; ++axis) {
    const double value = toStart[static_cast<std::size_t>(axis)];
    if (!WithinReach(value, next.units)) {
      std::string text = "the offsets this program sets shift ";
      text += kLetters[axis];
      text += " by ";
      AppendFixed(text, value, kShownDecimals);
      return BeyondReach(text, next.units);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> ReadShift(const Block& block, CodeTenths code, ModalState& next) {
  const std::string name = CodeText('G', code);
  if (next.motion == MotionMode::kCycle) {
    return Refused(kNotFollowed, name + " during a drilling cycle (end the cycle with G80 first)");
  }
  const AxisLengths before = next.shift;
  switch (code) {
    case gcode::kShift:
    case gcode::kLocalOffset: {
      if (!NamesAnAxis(block)) {
        return Refused(kControllerStops, name + " without an axis word");
      }
      if (code == gcode::kShift) {
        if (auto refusal = CheckPlaceKnown(block, next, name)) return refusal;
      }
      for (int axis = 0; axis < 3; ++axis) {
        const char letter = kLetters[axis];
        if (!block.Has(letter)) continue;
        const double value = block.Get(letter);
        double& offset = next.shift[static_cast<std::size_t>(axis)];
        // G92: the tool's point gets the value, the offset what makes it so; G52: the
        // offset is the value.
        offset = code == gcode::kShift ? offset + *Axis(next.position, axis) - value : value;
      }
      next.storedShift = next.shift;
      next.ownShift = true;
      break;
    }
    case gcode::kShiftCancel:
    case gcode::kShiftSuspend:
      if (!next.ownShift) {
        return Refused(kNotFollowed,
                       name +
                           " takes off a G92 offset this program has not set: one in force "
                           "before it started, which the probe map's coordinates may hold and "
                           "the reading cannot know");
      }
      next.shift = {};
      if (code == gcode::kShiftCancel) next.storedShift = next.shift;
      break;
    case gcode::kShiftRestore:
      if (!next.storedShift) {
        return Refused(kNotFollowed,
                       name +
                           " puts back a G92 offset stored before this program started, which "
                           "the reading cannot know");
      }
      next.shift = *next.storedShift;
      break;
    default:
      return Refused(kNotFollowed, "unknown G code " + name);
  }
  MoveCoordinates(next, before, next.shift);
  return CheckShiftReach(next);
}

std::optional<Refusal> ReadWorkOffsetSet(const Block& block, ModalState& next) {
  const std::string name = CodeText('G', gcode::kSetOffsets) + " L20";
  if (next.motion == MotionMode::kCycle) {
    return Refused(kNotFollowed, name + " during a drilling cycle (end the cycle with G80 first)");
  }
  if (!block.Has('P')) return Refused(kControllerStops, name + " without P");
  if (block.Has('R')) {
    return Refused(kNotFollowed, name + " with R: a rotation of the work system is not supported");
  }
  const double p = block.Get('P');
  const auto active = static_cast<double>(
      std::find(gcode::kWorkSystems.begin(), gcode::kWorkSystems.end(), next.workOffset) -
      gcode::kWorkSystems.begin() + 1);
  if (p != 0.0 && p != active) {
    if (p != std::floor(p) || p < 1.0 || p > static_cast<double>(gcode::kWorkSystems.size())) {
      return Refused(kControllerStops, name + " with P other than 0 to 9");
    }
    std::string text = name + " P";
    AppendInteger(text, static_cast<std::int64_t>(p));
    text += " sets the offset of another work system (" +
            CodeText('G', gcode::kWorkSystems[static_cast<std::size_t>(p) - 1]) +
            "): the probe map would no longer line up with the work";
    return Refused(kNotFollowed, std::move(text));
  }
  if (auto refusal = CheckPlaceKnown(block, next, name)) return refusal;
  for (int axis = 0; axis < 3; ++axis) {
    const char letter = kLetters[axis];
    if (!block.Has(letter)) continue;
    std::optional<double>& value = Axis(next.position, axis);
    next.workShift[static_cast<std::size_t>(axis)] += *value - block.Get(letter);
    value = block.Get(letter);
  }
  return CheckShiftReach(next);
}

}  // namespace orvane
