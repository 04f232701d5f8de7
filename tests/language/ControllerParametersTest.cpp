// What the parameters only the controller knows hold, as refusals name them: each range
// of LinuxCNC's numbered parameters at its edges, and the names it defines itself (those
// rs274 reports as existing, and no others).
#include "language/ControllerParameters.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ControllerParameters, NumberedOnesNameWhatTheyHold) {
  struct Case {
    int number;
    const char* meaning;
  };
  const Case cases[] = {
      {5061, "the X that G38 probed"},
      {5069, "the W that G38 probed"},
      {5070, "whether the last G38 probe touched"},
      {5161, "G28's stored X"},
      {5189, "G30's stored W"},
      {5210, "whether a G92 offset is on"},
      {5213, "the G92 offset's Z"},
      {5220, "the work coordinate system in use"},
      {5221, "G54's X offset"},
      {5230, "G54's rotation"},
      {5231, "a value LinuxCNC keeps itself"},  // between two systems' runs
      {5241, "G55's X offset"},
      {5383, "G59.3's Z offset"},
      {5390, "G59.3's rotation"},
      {5399, "the result of M66"},
      {5400, "the tool in the spindle"},
      {5403, "the tool's Z offset"},
      {5410, "the tool's diameter"},
      {5420, "the current X"},
      {5428, "the current W"},
      {5599, "whether DEBUG messages print"},
      {5601, "the tool changer's fault"},
      {5001, "a value LinuxCNC keeps itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ControllerParameterMeaning(c.number), c.meaning);
  }
}

TEST(ControllerParameters, NamesLinuxCncDefinesItself) {
  struct Case {
    const char* name;
    const char* meaning;  // nullptr: a name of the program's own
  };
  const Case cases[] = {
      {"_X", "the current position"},
      {"_ABS_C", "the current position"},
      {"_ABS_U", nullptr},  // rs274 has no #<_abs_u>
      {"_METRIC", "the modal state the controller is in"},
      {"_RPM", "the spindle, coolant, feed and overrides in force"},
      {"_CURRENT_TOOL", "the tool"},
      {"_INI[AXIS_X]MAX_LIMIT", "a value of the machine's configuration"},
      {"_HAL[SPINDLE.0.SPEED-OUT]", "a HAL pin of the machine"},
      {"_VALUE", "a value of the program's run"},
      {"_DEPTH", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> meaning = PredefinedNameMeaning(c.name);
    if (c.meaning == nullptr) {
      EXPECT_FALSE(meaning.has_value()) << *meaning;
    } else {
      EXPECT_EQ(meaning.value_or("(none)"), c.meaning);
    }
  }
  EXPECT_TRUE(IsRunValueName("_CALL_LEVEL"));
  EXPECT_FALSE(IsRunValueName("_LINE"));
}

}  // namespace
}  // namespace orvane
