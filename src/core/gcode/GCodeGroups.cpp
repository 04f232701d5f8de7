#include "gcode/GCodeGroups.h"

namespace orvane {

bool IsDrillingCycle(CodeTenths code) {
  return code == 810 || code == 820 || code == 830 || code == 730 || code == 850 || code == 890;
}

bool IsOtherCannedCycle(CodeTenths code) {
  return code == 740 || code == 760 || code == 840 || code == 860 || code == 870 || code == 880;
}

std::optional<GCodeGroup> GroupOfG(CodeTenths code) {
  switch (code) {
    case 0:
    case 10:
    case 20:
    case 30:
      return GCodeGroup::kMotion;
    case 800:
      return GCodeGroup::kCancelCycle;
    case 170:
    case 180:
    case 190:
      return GCodeGroup::kPlane;
    case 900:
    case 910:
      return GCodeGroup::kDistance;
    case 901:
    case 911:
      return GCodeGroup::kArcCenter;
    case 930:
    case 940:
    case 950:
      return GCodeGroup::kFeedMode;
    case 200:
    case 210:
      return GCodeGroup::kUnits;
    case 400:
    case 410:
    case 420:
    case 411:
    case 421:
      return GCodeGroup::kCutter;
    case 430:
    case 431:
    case 490:
      return GCodeGroup::kToolLength;
    case 980:
    case 990:
      return GCodeGroup::kRetract;
    case 540:
    case 550:
    case 560:
    case 570:
    case 580:
    case 590:
    case 591:
    case 592:
    case 593:
      return GCodeGroup::kWorkOffset;
    case 610:
    case 611:
    case 640:
      return GCodeGroup::kPathControl;
    case 40:
    case 100:
    case 280:
    case 281:
    case 300:
    case 301:
    case 530:
      return GCodeGroup::kNonModal;
    case 520:
    case 920:
    case 921:
    case 922:
    case 923:
      return GCodeGroup::kShift;
    case 680:
    case 690:
      return GCodeGroup::kRotation;
    default:
      if (IsDrillingCycle(code) || IsOtherCannedCycle(code)) return GCodeGroup::kMotion;
      return std::nullopt;
  }
}

}  // namespace orvane
