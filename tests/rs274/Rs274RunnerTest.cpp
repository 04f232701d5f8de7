// The runner that the interpreter checks rely on: it must read rs274's canonical calls
// and tell a program that ends cleanly from one that stops with an error or never ends.
#include <gtest/gtest.h>

#include "support/Rs274.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

TEST(Rs274Runner, ReadsMovesArcsAndLogLines) {
  ORVANE_REQUIRE_RS274();
  TempDir dir;
  const std::string program = dir.File("moves.ngc");
  WriteFileBytes(
      program,
      "G21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG2 X20 Y0 R5\n"
      "(LOGOPEN,results.txt)\nG38.2 Z-10 F50\n(LOG,#5061,#5062,#5063)\n(LOGCLOSE)\nM2\n");
  const Rs274Result result = RunRs274(program);
  ASSERT_TRUE(result.finished) << result.errors;

  const std::vector<CanonCall> feeds = CallsNamed(result.calls, "STRAIGHT_FEED");
  ASSERT_EQ(feeds.size(), 2U);
  EXPECT_EQ(feeds[1].numbers[0], 10.0);
  EXPECT_EQ(feeds[1].numbers[2], -1.0);
  const std::vector<CanonCall> arcs = CallsNamed(result.calls, "ARC_FEED");
  ASSERT_EQ(arcs.size(), 1U);
  EXPECT_EQ(arcs[0].numbers[0], 20.0);  // end X
  EXPECT_EQ(arcs[0].numbers[2], 15.0);  // centre X
  const std::vector<CanonCall> logs = CallsNamed(result.calls, "LOG");
  ASSERT_EQ(logs.size(), 1U);
  EXPECT_EQ(logs[0].argumentText, "\"20.000000,0.000000,-10.000000\"");
}

TEST(Rs274Runner, ReportsErrorsAndMissingEnds) {
  ORVANE_REQUIRE_RS274();
  TempDir dir;
  struct Case {
    const char* name;
    const char* program;
    const char* error;
  };
  const Case cases[] = {
      {"arc radius too small", "G1 X1 Y1 F100\nG2 X5 Y5 R1\nM2\n", "Arc radius too small"},
      {"no program end", "G1 X1 F100\nG1 X2\n", "no percent sign or program end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = dir.File("bad.ngc");
    WriteFileBytes(program, c.program);
    const Rs274Result result = RunRs274(program);
    EXPECT_FALSE(result.finished);
    EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
  }
}

}  // namespace
}  // namespace orvane::testing
