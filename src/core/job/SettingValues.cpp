#include "job/SettingValues.h"

namespace orvane {

std::optional<ProbeController> ControllerFromValue(std::int32_t value) {
  if (value < 0 || value >= kProbeControllerCount) return std::nullopt;
  return static_cast<ProbeController>(value);
}

Exaggeration ExaggerationFromSetting(std::int32_t value) {
  if (value < 0 || value >= kExaggerationChoices) return Exaggeration::kTrue;
  return static_cast<Exaggeration>(value);
}

std::optional<SplitRule> SplitRuleFromValue(std::int32_t value) {
  if (value == static_cast<std::int32_t>(SplitRule::kFixed)) return SplitRule::kFixed;
  if (value == static_cast<std::int32_t>(SplitRule::kSurface)) return SplitRule::kSurface;
  return std::nullopt;
}

std::optional<LengthUnits> LengthUnitsFromValue(std::int32_t value) {
  if (value == static_cast<std::int32_t>(LengthUnits::kMillimetres))
    return LengthUnits::kMillimetres;
  if (value == static_cast<std::int32_t>(LengthUnits::kInches)) return LengthUnits::kInches;
  return std::nullopt;
}

}  // namespace orvane
