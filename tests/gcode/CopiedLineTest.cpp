#include "gcode/CopiedLine.h"

#include <gtest/gtest.h>

#include "words/LineLexer.h"

namespace orvane {
namespace {

// A copied line's words, read as the strict reading reads them.
Block Lexed(std::string_view text) {
  Block block;
  LexLine(text, LexMode::kLenient, block);
  return block;
}

TEST(CopiedLineTest, AxesNamedOutsideComments) {
  struct Case {
    const char* text;
    bool x, y, z;
  };
  const Case cases[] = {
      {"X0 Y0 I-5 J0", true, true, false},      {"G90G1X5Z-1", true, false, true},
      {"G43 Z15 H1", false, false, true},       {"(MOVE TO X5 Y5) M3", false, false, false},
      {"M3 S1000 ; Z UP", false, false, false}, {"G28", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AxisSet axes = AxesNamed(Lexed(c.text));
    EXPECT_EQ(axes.x, c.x);
    EXPECT_EQ(axes.y, c.y);
    EXPECT_EQ(axes.z, c.z);
  }
}

TEST(CopiedLineTest, ReturnsToAStoredPosition) {
  struct Case {
    const char* text;
    bool stored;
  };
  const Case cases[] = {
      {"G28", true},        {"G91 G28 Z0", true}, {"G30 X0 Y0", true}, {"G0G28Z0", true},
      {"G 28", true},       {"G28.1", false},     {"G280", false},     {"G30.1", false},
      {"(G28) G90", false}, {"G2 X1 Y28", false}, {"G21", false},      {"G", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GoesToStoredPosition(Lexed(c.text)), c.stored);
  }
}

}  // namespace
}  // namespace orvane
