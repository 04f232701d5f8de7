// The jog command as it is written, and the steps refused before anything is sent. What
// grbl does with a jog is tested against grbl itself (tests/probe_panel, tests/app_grbl).
#include "machine/Jog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/MemoryLink.h"

namespace orvane {
namespace {

TEST(JogTest, AStepIsARelativeJogInItsOwnUnits) {
  struct Case {
    const char* name;
    JogStep step;
    const char* line;
  };
  const Case cases[] = {
      {"a step up X in mm",
       {'X', 1.0, 500.0, LengthUnits::kMillimetres},
       "$J=G91 G21 X1.0000 F500.0000"},
      {"a step down Z in inches",
       {'Z', -0.01, 20.0, LengthUnits::kInches},
       "$J=G91 G20 Z-0.0100 F20.0000"},
      {"the smallest step along Y",
       {'Y', -0.01, 100.0, LengthUnits::kMillimetres},
       "$J=G91 G21 Y-0.0100 F100.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JogLine(c.step), c.line);
  }
}

TEST(JogTest, AStepThatIsNoMoveIsRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    JogStep step;
    const char* reason;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"no such axis", {'A', 1.0, 500.0, LengthUnits::kMillimetres}, "There is no axis A to jog."},
      {"a step of 0",
       {'X', 0.0, 500.0, LengthUnits::kMillimetres},
       "The jog step must be a number other than 0."},
      {"a step that is no number",
       {'X', nan, 500.0, LengthUnits::kMillimetres},
       "The jog step must be a number other than 0."},
      {"a feed of 0", {'X', 1.0, 0.0, LengthUnits::kMillimetres}, "The jog feed must be above 0."},
      {"a feed below 0",
       {'X', 1.0, -5.0, LengthUnits::kMillimetres},
       "The jog feed must be above 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::MemoryLink link;
    GrblSession session(link, GrblTimings{}, nullptr);
    const StepResult refused = Jog(session, c.step);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->fault);
    EXPECT_EQ(refused->reason, c.reason);
    EXPECT_TRUE(link.written().empty());
  }
}

}  // namespace
}  // namespace orvane
