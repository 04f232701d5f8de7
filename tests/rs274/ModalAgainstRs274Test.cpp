// The modal reading judged by LinuxCNC's rs274: one small program per construct, each
// compensated over a non-flat surface and its output's path checked against the
// input's; and the path check itself, which must catch an output that does not follow.
#include <gtest/gtest.h>

#include <string>

#include "support/ModalJudge.h"
#include "support/PathCheck.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

struct ProgramCase {
  const char* name;
  const char* program;
};

TEST(ModalAgainstRs274, EveryConstructFollowsTheInterpretersPath) {
  ORVANE_REQUIRE_RS274();
  const ProgramCase cases[] = {
      {"modal G1 and words that leave the mode alone",
       "G21 G90 G17\nG0 X0 Y0 Z5\nG1 Z-1 F200\nX30\nM3 S1000\nY20\nG4 P0.1\nX0 Y0\nG0 Z5\nM2\n"},
      {"Z-only feed and a rapid before X and Y are known",
       "G21\nG0 Z5\nG0 X10 Y10\nG1 Z-2 F100\nZ-3\nG0 Z5\nM2\n"},
      {"arcs by I J, modal arcs, full circle, helix with turns",
       "G21 G90\nG0 X10 Y10 Z2\nG1 Z-1 F100\nG2 X30 Y10 I10 J0\nX10 I-10\nG3 I10 J0\n"
       "G3 I10 Z-3 P3\nG0 Z5\nM2\n"},
      {"arcs by R, both signs",
       "G21\nG0 X0 Y0 Z1\nG1 Z-1 F100\nG2 X20 Y0 R10\nG2 X0 Y20 R-15\n"
       "G3 X20 Y20 R12\nG0 Z5\nM2\n"},
      {"arc centres absolute (G90.1)",
       "G21 G90.1\nG0 X0 Y0 Z1\nG1 Z-1 F100\nG2 X20 Y0 I10 J0\nG91.1\nG3 X0 Y0 I-10 J0\nG0 "
       "Z5\nM2\n"},
      {"arcs in G18 and G19",
       "G21\nG0 X0 Y10 Z0\nG1 Z-1 F100\nG18 G2 X20 Z-1 I10 K0\n"
       "G19 G3 Y30 Z-1 J10 K0\nG17\nG0 Z5\nM2\n"},
      {"a G91 section",
       "G21 G90\nG0 X5 Y5 Z2\nG91\nG1 Z-3 F100\nX20\nY10\nG2 X10 Y0 R5\nG0 Z3\n"
       "G90\nG0 X0 Y0\nM2\n"},
      {"inch program",
       "G20 G90\nG0 X0 Y0 Z0.1\nG1 Z-0.02 F10\nX1 Y0.5\nG3 X0 Y0.5 R0.5\nG0 Z0.2\nM2\n"},
      {"drilling cycles",
       "G21 G90\nG0 X0 Y0 Z10\nG81 X5 Y5 Z-3 R2 F100\nX15\nG99 G82 X25 Y5 Z-4 R1 P0.2\n"
       "G98 G83 X5 Y15 Z-6 R2 Q2\nG73 X15 Y15 Z-5 R2 Q1\nG85 X25 Y15 Z-3 R2\nG89 X5 Y25 Z-3 R2 "
       "P0.5\n"
       "G80\nG0 Z10\nM2\n"},
      {"G53 and G28 copied, axes given again",
       "G21\nG0 X5 Y5 Z5\nG1 Z-1 F100\nX10\nG53 G0 Z0\nG0 X20 Y5 Z3\nG1 Z-1\nG28 Z5\nG0 X0 Y0 "
       "Z5\nM2\n"},
      {"tool change and tool length offset",
       "G21\nT1 M6\nG43 H1 G0 X0 Y0 Z5\nG1 Z-1 F100\nX10\n"
       "G49\nG0 Z5\nM2\n"},
      {"program wrapped in %", "%\nG21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG0 Z5\nM2\n%\n"},
      {"M30 on the last move", "G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG0 Z5 M30\n"},
  };
  TempDir dir;
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("program.ngc");
    WriteFileBytes(path, c.program);
    const ModalVerdict verdict = JudgeModalProgram(path, 20);
    ASSERT_FALSE(verdict.refused) << verdict.refusal;
    EXPECT_TRUE(verdict.inputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.outputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.followed) << verdict.detail;
  }
}

// A line of pieces from (0, 0, 0): rapid to (0, 0, 5), feed to (0, 0, -1), feed to (10, 0, -1).
std::vector<PathPiece> InputPath() {
  return {{true, {0, 0, 0}, {0, 0, 5}, 0, 1, 0},
          {false, {0, 0, 5}, {0, 0, -1}, 1, 2, 0},
          {false, {0, 0, -1}, {10, 0, -1}, 2, 3, 0}};
}

double Slope(double x, double /*y*/) { return 0.1 + 0.05 * x; }

TEST(PathCheck, CatchesOutputsThatDoNotFollow) {
  constexpr double kMax = 0.6;  // highest height of the slope over X 0..10
  struct Case {
    const char* name;
    std::vector<PathPiece> output;
    bool passes;
  };
  const Case cases[] = {
      {"compensated",
       {{true, {0, 0, 0}, {0, 0, 5.6}, 0, 1, 0},
        {false, {0, 0, 5.6}, {0, 0, -0.9}, 1, 2, 0},
        {false, {0, 0, -0.9}, {5, 0, -0.65}, 2, 3, 0},
        {false, {5, 0, -0.65}, {10, 0, -0.4}, 2, 4, 0}},
       true},
      {"feed left at its programmed depth",
       {{true, {0, 0, 0}, {0, 0, 5.6}, 0, 1, 0},
        {false, {0, 0, 5.6}, {0, 0, -0.9}, 1, 2, 0},
        {false, {0, 0, -0.9}, {10, 0, -1}, 2, 3, 0}},
       false},
      {"rapid not raised",
       {{true, {0, 0, 0}, {0, 0, 5}, 0, 1, 0},
        {false, {0, 0, 5}, {0, 0, -0.9}, 1, 2, 0},
        {false, {0, 0, -0.9}, {10, 0, -0.4}, 2, 3, 0}},
       false},
      {"a cut the input does not make",
       {{true, {0, 0, 0}, {0, 0, 5.6}, 0, 1, 0},
        {false, {0, 0, 5.6}, {0, 0, -0.9}, 1, 2, 0},
        {false, {0, 0, -0.9}, {0, 3, -0.9}, 2, 3, 0},
        {false, {0, 3, -0.9}, {10, 0, -0.4}, 2, 4, 0}},
       false},
      {"stops early",
       {{true, {0, 0, 0}, {0, 0, 5.6}, 0, 1, 0},
        {false, {0, 0, 5.6}, {0, 0, -0.9}, 1, 2, 0},
        {false, {0, 0, -0.9}, {5, 0, -0.65}, 2, 3, 0}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathCheckResult result = CheckPathFollows(InputPath(), c.output, Slope, kMax, 0.0007);
    EXPECT_EQ(result.passed, c.passes) << result.failure;
  }
}

}  // namespace
}  // namespace orvane::testing
