#include "words/GCodeGroups.h"

#include <algorithm>
#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

using namespace gcode;

// Tenths beyond any code a reading follows (G99.9 is 999).
constexpr double kLargestCode = 10000.0;

}  // namespace

bool IsDrillingCycle(CodeTenths code) {
  return code == kDrill || code == kDrillDwell || code == kPeckDrill || code == kPeckChipBreaking ||
         code == kBore || code == kBoreDwell;
}

bool IsOtherCannedCycle(CodeTenths code) {
  return code == kTappingLeftHand || code == kThreading || code == kTapping ||
         code == kBoreSpindleStop || code == kBackBore || code == kBoreManualOut;
}

bool IsStopCode(CodeTenths code) {
  return code == mcode::kPause || code == mcode::kOptionalPause || code == mcode::kEnd ||
         code == mcode::kEndAndRewind || code == mcode::kPalletPause;
}

std::optional<GCodeGroup> GroupOfG(CodeTenths code) {
  if (std::find(kWorkSystems.begin(), kWorkSystems.end(), code) != kWorkSystems.end()) {
    return GCodeGroup::kWorkOffset;
  }
  switch (code) {
    case kRapid:
    case kFeed:
    case kArcClockwise:
    case kArcCounterClockwise:
      return GCodeGroup::kMotion;
    case kCancelCycle:
      return GCodeGroup::kCancelCycle;
    case kPlaneXY:
    case kPlaneZX:
    case kPlaneYZ:
      return GCodeGroup::kPlane;
    case kAbsolute:
    case kIncremental:
      return GCodeGroup::kDistance;
    case kArcCentreAbsolute:
    case kArcCentreIncremental:
      return GCodeGroup::kArcCenter;
    case kInverseTime:
    case kPerMinute:
    case kPerRevolution:
      return GCodeGroup::kFeedMode;
    case kInches:
    case kMillimetres:
      return GCodeGroup::kUnits;
    case kCutterOff:
    case kCutterLeft:
    case kCutterRight:
    case kCutterLeftDynamic:
    case kCutterRightDynamic:
      return GCodeGroup::kCutter;
    case kToolLength:
    case kToolLengthDynamic:
    case kToolLengthCancel:
      return GCodeGroup::kToolLength;
    case kRetractToStart:
    case kRetractToR:
      return GCodeGroup::kRetract;
    case kExactPath:
    case kExactStop:
    case kBlending:
      return GCodeGroup::kPathControl;
    case kDwell:
    case kSetOffsets:
    case kReturnHome:
    case kSetHome:
    case kReturnSecondHome:
    case kSetSecondHome:
    case kMachineCoordinates:
      return GCodeGroup::kNonModal;
    case kLocalOffset:
    case kShift:
    case kShiftCancel:
    case kShiftSuspend:
    case kShiftRestore:
      return GCodeGroup::kShift;
    case kRotation:
    case kRotationCancel:
      return GCodeGroup::kRotation;
    default:
      if (IsDrillingCycle(code) || IsOtherCannedCycle(code)) return GCodeGroup::kMotion;
      return std::nullopt;
  }
}

std::optional<CodeTenths> CodeOf(double number) {
  const double tenths = number * 10.0;
  const double rounded = std::round(tenths);
  if (!(number >= 0.0) || std::abs(tenths - rounded) > 1e-6 || rounded > 1e6) return std::nullopt;
  return static_cast<CodeTenths>(rounded);
}

std::optional<CodeTenths> NearestCode(double number) {
  const double tenths = std::round(number * 10.0);
  if (!(std::abs(tenths) <= kLargestCode)) return std::nullopt;
  return static_cast<CodeTenths>(tenths);
}

std::string CodeText(char letter, CodeTenths code) {
  std::string text(1, letter);
  AppendInteger(text, code / 10);
  if (code % 10 != 0) {
    text += '.';
    AppendInteger(text, code % 10);
  }
  return text;
}

}  // namespace orvane
