#include "gcode/MachineReach.h"

#include <string>

#include "text/Number.h"

namespace orvane {
namespace {

std::string Bound(std::optional<LengthUnits> units) {
  std::string text = " beyond any machine's reach (more than ";
  AppendInteger(text, static_cast<std::int64_t>(FarthestReach(units)));
  if (!units) {
    text += ", in millimetres or inches)";
  } else {
    text += units == LengthUnits::kInches ? " in)" : " mm)";
  }
  return text;
}

}  // namespace

Refusal BeyondReach(std::string_view what, std::optional<LengthUnits> units) {
  return Refused(RefusalKind::kNotFollowed, std::string(what) + Bound(units));
}

std::string Reaching(char axis, double value) {
  std::string text(1, axis);
  text += " reaches ";
  AppendFixed(text, value, kShownDecimals);
  return text;
}

}  // namespace orvane
