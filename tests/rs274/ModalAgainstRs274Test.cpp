// The modal reading judged by LinuxCNC's rs274: one small program per construct, each
// compensated over a non-flat surface and its output's path checked against the
// input's; and the path check itself, which must catch an output that does not follow,
// as the check for vertical steps must catch one.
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

// Each program compensated, both it and its output read to their ends by rs274, and the
// output following the input's path.
template <std::size_t N>
void ExpectEachFollows(const ProgramCase (&cases)[N]) {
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
      {"G53 and G28 copied, axes given again",
       "G21\nG0 X5 Y5 Z5\nG1 Z-1 F100\nX10\nG53 G0 Z0\nG0 X20 Y5 Z3\nG1 Z-1\nG28 Z5\nG0 X0 Y0 "
       "Z5\nM2\n"},
      {"tool change and tool length offset",
       "G21\nT1 M6\nG43 H1 G0 X0 Y0 Z5\nG1 Z-1 F100\nX10\n"
       "G49\nG0 Z5\nM2\n"},
      {"program wrapped in %", "%\nG21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG0 Z5\nM2\n%\n"},
      {"M30 on the last move", "G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nX10\nG0 Z5 M30\n"},
  };
  ExpectEachFollows(cases);
}

// Drilling cycles are written as the moves the controller makes of them, each
// compensated: the table holds the cases where those moves differ (levels, repeats,
// distance modes, pecks, dwells, feed retracts). The retract mode is always stated:
// without it rs274 retracts to R, the writer to the higher G98 level.
TEST(ModalAgainstRs274, DrillingCyclesFollowTheInterpretersPath) {
  ORVANE_REQUIRE_RS274();
  const ProgramCase cases[] = {
      // From a bug: each hole's R plane was raised by that hole's height, and the tool
      // dropped to R below the work before the first hole and traversed through it.
      {"G99 below R: rise first, traverse at R",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0 Y0\nG1 Z-0.8 F100\nG99 G81 X0 Y0 Z-1 R0.5\nX20\nG80\n"
       "G0 Z5\nM2\n"},
      {"G98 below R: rise where the tool stands, then across to the hole",
       "G21 G90\nG0 X0 Y0 Z5\nG1 Z-0.8 F100\nG98 G81 X10 Y5 Z-1 R0.5\nX20\nG80\nG0 Z5\nM2\n"},
      {"G98 returns to the level the cycle began at, R above it for a hole",
       "G21 G90\nG0 X0 Y0 Z10\nG98 G81 X5 Y5 Z-3 R2 F100\nX15 R15\nX25 R2\nG80\nM2\n"},
      {"G98 stated in the middle of a cycle: up to the first level on the way across",
       "G21 G90\nG0 X0 Y0 Z10\nG99 G81 X5 Y5 Z-3 R2 F100\nG98 X15\nX25\nG80\nM2\n"},
      {"another cycle keeps the first level; a motion mode between starts afresh",
       "G21 G90\nG0 X0 Y0 Z10\nG99 G81 X5 Y5 Z-3 R2 F100\nG98 G82 X15 Z-3 R1 P0.2\n"
       "G1 X20 Y10 Z4\nG98 G81 X25 Z-2 R1\nX30\nG80\nG0 Z10\nM2\n"},
      {"repeats at one hole under G90",
       "G21 G90\nG0 X0 Y0 Z10\nG98 G81 X5 Y5 Z-3 R2 L3 F100\nG99 X10 L2\nG80\nG0 Z10\nM2\n"},
      {"repeats stepping under G91, R from the first level, Z from R",
       "G21 G90\nG0 X0 Y0 Z10\nG91 G98 G81 X5 Y5 Z-3 R-8 L3 F100\nG99 X10 Y0 L2\nX-1 Z-1\n"
       "X5 R-5\nG90 G80\nG0 Z10\nM2\n"},
      {"G83 and G73 pecks in millimetres, the last one short",
       "G21 G90\nG0 X0 Y0 Z10\nG98 G83 X5 Y5 Z-3.5 R1 Q1 F100\nG99 G73 X15 Z-2.2 R1 Q0.7\n"
       "X25 Y10\nG80\nG0 Z10\nM2\n"},
      {"G83 with a peck shorter than the controller's clearance",
       "G21 G90\nG0 X0 Y0 Z1\nG98 G83 X0.5 Y0.5 Z-0.2 R0.1 Q0.1 F10\nG80\nM2\n"},
      {"G83 and G73 pecks in inches",
       "G20 G90\nG0 X0 Y0 Z1\nG98 G73 X0.5 Y0.5 Z-0.1 R0.1 Q0.07 F10\nG83 X1 Z-0.1 R0.1 "
       "Q0.07\nG80\nG0 Z1\nM2\n"},
      {"G82 and G89 dwell; G89 feeds out to the clearance level",
       "G21 G90\nG0 X0 Y0 Z10\nG98 G82 X5 Y5 Z-3 R2 P0.5 F100\nX10\nG89 X15 Z-3 R2 P0.3\n"
       "G99 X20\nG80\nG0 Z10\nM2\n"},
      {"G85 feeds back out to R, under G98 and G99",
       "G21 G90\nG0 X0 Y0 Z10\nG98 G85 X5 Y5 Z-3 R2 F100\nG99 X15\nX25 Y10\nG80\nG0 Z10\n"
       "M2\n"},
      {"a G0 without Z after a cycle starts from the last hole at its retract level",
       "G21 G90\nG0 X0 Y0 Z10\nG99 G81 X5 Y5 Z-3 R2 F100\nX15\nG80\nG0 X25 Y10\nG1 Z-1\n"
       "X30\nG0 Z10\nM2\n"},
      {"words on a cycle line: feed, spindle, coolant; a stop after the hole",
       "G21 G90\nG0 X0 Y0 Z10\nM3 S1000\nG98 G81 X5 Y5 Z-2 R1 F80 M8\nX10 M0\nG80 M9\n"
       "G0 Z10\nM2\n"},
  };
  ExpectEachFollows(cases);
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

// Output lines 0 .. 4 are one move across, 5 .. 6 the next; the steps from the issue's
// sample (the surface's height at one X, Y twice) within a move and at a join.
TEST(VerticalStepCheck, CatchesAStepWithinAMoveOnly) {
  const std::vector<MoveOutput> moves = {{1, 5, 7}, {5, 7, 8}};
  struct Case {
    const char* name;
    const char* output;
    bool found;
  };
  const Case cases[] = {
      {"every piece moves across",
       "G0 X0.041 Y0.059 Z1.5\nG1 X0.041 Y0.059 Z0.000245 F100\nG1 X0.041847 Y0.059047 "
       "Z0.000245\nG1 X0.05 Y0.06 Z0.0001\nG1 X0.06 Y0.07 Z0.0001\nG1 X0.07 Y0.08 Z0\nG1 X0.08 "
       "Y0.09 Z0\n",
       false},
      {"a step within the first move",
       "G0 X0.041 Y0.059 Z1.5\nG1 X0.041 Y0.059 Z0.000245 F100\nG1 X0.041847 Y0.059047 "
       "Z0.000245\nG1 X0.041847 Y0.059047 Z0.000137\nG1 X0.06 Y0.07 Z0.0001\nG1 X0.07 Y0.08 "
       "Z0\nG1 X0.08 Y0.09 Z0\n",
       true},
      // The first line of a move may go down from where a rapid left the tool, or from
      // where the move before it ended: a join between moves, not a step within one.
      {"the tool going down to the surface at the start of a move",
       "G0 X0.041 Y0.059 Z1.5\nG1 X0.041 Y0.059 Z0.000245 F100\nG1 X0.041847 Y0.059047 "
       "Z0.000245\nG1 X0.05 Y0.06 Z0.0001\nG1 X0.06 Y0.07 Z0.0001\nG1 X0.06 Y0.07 Z-0.2\nG1 "
       "X0.08 Y0.09 Z-0.2\n",
       false},
      {"a step within the second move",
       "G0 X0.041 Y0.059 Z1.5\nG1 X0.041 Y0.059 Z0.000245 F100\nG1 X0.041847 Y0.059047 "
       "Z0.000245\nG1 X0.05 Y0.06 Z0.0001\nG1 X0.06 Y0.07 Z0.0001\nG1 X0.07 Y0.08 Z0\nG1 X0.07 "
       "Y0.08 Z0.000002\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!FindVerticalStep(c.output, moves).empty(), c.found)
        << FindVerticalStep(c.output, moves);
  }
}

}  // namespace
}  // namespace orvane::testing
