#include "language/ControllerParameters.h"

#include <array>
#include <utility>

namespace orvane {
namespace {

constexpr std::array<const char*, 9> kAxes = {"X", "Y", "Z", "A", "B", "C", "U", "V", "W"};
constexpr std::array<const char*, 9> kWorkSystems = {"G54", "G55",   "G56",   "G57",  "G58",
                                                     "G59", "G59.1", "G59.2", "G59.3"};

// First and last number of a run of parameters, one per axis X to W.
std::optional<std::string> AxisOf(int number, int first) {
  if (number < first || number >= first + static_cast<int>(kAxes.size())) return std::nullopt;
  return std::string(kAxes[static_cast<std::size_t>(number - first)]);
}

// The names LinuxCNC defines itself, and what each holds.
constexpr const char* kPosition = "the current position";
constexpr const char* kModal = "the modal state the controller is in";
constexpr const char* kSpindle = "the spindle, coolant, feed and overrides in force";
constexpr const char* kTool = "the tool";
constexpr std::pair<std::string_view, const char*> kPredefinedNames[] = {
    {"_X", kPosition},
    {"_Y", kPosition},
    {"_Z", kPosition},
    {"_A", kPosition},
    {"_B", kPosition},
    {"_C", kPosition},
    {"_U", kPosition},
    {"_V", kPosition},
    {"_W", kPosition},
    {"_ABS_X", kPosition},
    {"_ABS_Y", kPosition},
    {"_ABS_Z", kPosition},
    {"_ABS_A", kPosition},
    {"_ABS_B", kPosition},
    {"_ABS_C", kPosition},
    {"_MOTION_MODE", kModal},
    {"_PLANE", kModal},
    {"_CCOMP", kModal},
    {"_METRIC", kModal},
    {"_IMPERIAL", kModal},
    {"_ABSOLUTE", kModal},
    {"_INCREMENTAL", kModal},
    {"_INVERSE_TIME", kModal},
    {"_UNITS_PER_MINUTE", kModal},
    {"_UNITS_PER_REV", kModal},
    {"_COORD_SYSTEM", kModal},
    {"_TOOL_OFFSET", kModal},
    {"_RETRACT_R_PLANE", kModal},
    {"_RETRACT_OLD_Z", kModal},
    {"_IJK_ABSOLUTE_MODE", kModal},
    {"_LATHE_DIAMETER_MODE", kModal},
    {"_LATHE_RADIUS_MODE", kModal},
    {"_SPINDLE_RPM_MODE", kModal},
    {"_SPINDLE_CSS_MODE", kModal},
    {"_SPINDLE_ON", kSpindle},
    {"_SPINDLE_CW", kSpindle},
    {"_MIST", kSpindle},
    {"_FLOOD", kSpindle},
    {"_SPEED_OVERRIDE", kSpindle},
    {"_FEED_OVERRIDE", kSpindle},
    {"_ADAPTIVE_FEED", kSpindle},
    {"_FEED_HOLD", kSpindle},
    {"_FEED", kSpindle},
    {"_RPM", kSpindle},
    {"_CURRENT_TOOL", kTool},
    {"_CURRENT_POCKET", kTool},
    {"_SELECTED_TOOL", kTool},
    {"_SELECTED_POCKET", kTool},
    {"_VMAJOR", "LinuxCNC's version"},
    {"_VMINOR", "LinuxCNC's version"},
    {"_LINE", "where the controller is in the program"},
    {"_REMAP_LEVEL", "where the controller is in the program"},
    {"_TASK", "whether the program runs on the machine or in a preview"},
};

}  // namespace

std::string ControllerParameterMeaning(int number) {
  if (auto axis = AxisOf(number, 5061)) return "the " + *axis + " that G38 probed";
  if (number == 5070) return "whether the last G38 probe touched";
  if (auto axis = AxisOf(number, 5161)) return "G28's stored " + *axis;
  if (auto axis = AxisOf(number, 5181)) return "G30's stored " + *axis;
  if (number == 5210) return "whether a G92 offset is on";
  if (auto axis = AxisOf(number, 5211)) return "the G92 offset's " + *axis;
  if (number == 5220) return "the work coordinate system in use";
  if (number >= 5221 && number <= 5390) {
    const int system = (number - 5221) / 20;
    const int item = (number - 5221) % 20;
    const std::string name = kWorkSystems[static_cast<std::size_t>(system)];
    if (item < static_cast<int>(kAxes.size())) {
      return name + "'s " + kAxes[static_cast<std::size_t>(item)] + " offset";
    }
    if (item == static_cast<int>(kAxes.size())) return name + "'s rotation";
  }
  if (number == 5399) return "the result of M66";
  if (number == 5400) return "the tool in the spindle";
  if (auto axis = AxisOf(number, 5401)) return "the tool's " + *axis + " offset";
  if (number == 5410) return "the tool's diameter";
  if (number >= 5411 && number <= 5413) return "the tool's angles and orientation";
  if (auto axis = AxisOf(number, 5420)) return "the current " + *axis;
  if (number == 5599) return "whether DEBUG messages print";
  if (number == 5600 || number == 5601) return "the tool changer's fault";
  return "a value LinuxCNC keeps itself";
}

std::optional<std::string> PredefinedNameMeaning(std::string_view name) {
  if (name.starts_with("_INI[")) return std::string("a value of the machine's configuration");
  if (name.starts_with("_HAL[")) return std::string("a HAL pin of the machine");
  for (const auto& [known, meaning] : kPredefinedNames) {
    if (name == known) return std::string(meaning);
  }
  if (IsRunValueName(name)) return std::string("a value of the program's run");
  return std::nullopt;
}

bool IsRunValueName(std::string_view name) {
  return name == "_VALUE" || name == "_VALUE_RETURNED" || name == "_CALL_LEVEL";
}

}  // namespace orvane
