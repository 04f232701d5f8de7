// The strict reading judged by LinuxCNC's rs274 on programs that change its codes and
// change them back before a move would be misread: each compensated over a non-flat
// surface, its output's path checked against the input's.
#include <gtest/gtest.h>

#include <string>

#include "support/ModalJudge.h"
#include "support/Rs274.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

TEST(StrictAgainstRs274, ProgramsItTakesFollowTheInterpretersPath) {
  ORVANE_REQUIRE_RS274();
  struct Case {
    const char* name;
    const char* program;
  };
  const Case cases[] = {
      {"an incremental return, then G90 before the next move",
       "G21 G90 G17\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG1 X20 Y10\nG0 Z5\nG28 G91 Z0\nG90\n"
       "G0 X5 Y5\nG0 Z2\nG1 Z-1\nG1 X15\nG0 Z5\nM2\n"},
      {"G91 on the motion line that ends it",
       "G21\nG91\nG0 G90 X0 Y0 Z5\nG1 Z-1 F100\nG1 X20 Y10\nG0 Z5\nM2\n"},
      {"straight cuts under G18, the arc back under G17",
       "G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG18\nG1 X10\nG17\nG2 X20 Y0 I5 J0\nG0 Z5\nM2\n"},
      {"units and work system stated again after the first move",
       "G21 G54\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG21 G54 G90 G94 G40\nG1 X20 Y10 F100\nG0 Z5\nM2\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("program.ngc");
    WriteFileBytes(path, c.program);
    const ModalVerdict verdict =
        JudgeProgram(path, 20, {Reading::kStrict, SplitRule::kFixed, {}, {}});
    ASSERT_FALSE(verdict.refused) << verdict.refusal;
    EXPECT_TRUE(verdict.inputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.outputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.followed) << verdict.detail;
  }
}

}  // namespace
}  // namespace orvane::testing
