// Programs at the edges of what controllers run, each with its outcome under the modal
// reading: refused with its line and reason, or compensated over a non-flat surface and
// its output's path judged against the input's by LinuxCNC's rs274. Where rs274 refuses
// a line that grbl runs and the reading takes, the case says which edit both the input
// and the output get before rs274 reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ModalJudge.h"
#include "support/Rs274.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

struct EdgeCase {
  const char* name;
  const char* program;
  // "LINE N: reason" when the program must be refused; nullptr when it must be
  // compensated and follow rs274's path.
  const char* refusal;
  // A line the report must hold, or nullptr.
  const char* reported;
  std::vector<Rs274Edit> forRs274;
};

// Shared start: units, a rapid clear of the work, a plunge at the origin (lines 1-4).
#define START "G21 G90 G17 G94\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\n"

TEST(ModalEdgesAgainstRs274, EachProgramHasItsOutcome) {
  ORVANE_REQUIRE_RS274();
  const EdgeCase cases[] = {
      // An arc's end a rounding error from its start (G91 steps): a full circle. Arcs
      // ending a little farther from their start are in data/programs/good.
      {"G3 back to a start that G91 steps left at 0.30000000000000004",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0.1 Y10\nG1 Z-1 F100\nG91 G1 X0.2\nG90 G3 X0.3 I5 J0\n"
       "G0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"the same with G2",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0.1 Y10\nG1 Z-1 F100\nG91 G1 X0.2\nG90 G2 X0.3 I5 J0\n"
       "G0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"the same with the centre absolute (G90.1)",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0.1 Y10\nG1 Z-1 F100\nG91 G1 X0.2\nG90 G90.1 G3 X0.3 I5.3 "
       "J10\nG91.1\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"the same as a helix of two turns",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0.1 Y10\nG1 Z-1 F100\nG91 G1 X0.2\nG90 G2 X0.3 Z-2 I5 J0 "
       "P2\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"the same in the G18 plane",
       "G21 G90 G94\nG0 Z5\nG0 X10 Y10\nG1 Z0.1 F100\nG91 G1 Z0.2\nG90 G18 G2 Z0.3 K5\n"
       "G17\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"the same in the G19 plane, with a helix along X",
       "G21 G90 G94\nG0 Z5\nG0 X10 Y0.1\nG1 Z-1 F100\nG91 G1 Y0.2\nG90 G19 G3 Y0.3 X12 K5\n"
       "G17\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"an inch program's full circle",
       "G20 G90 G17\nG0 Z0.2\nG0 X0.1 Y1\nG1 Z-0.01 F10\nG91 G1 X0.2\nG90 G2 X0.3 I0.5 J0\n"
       "G0 Z0.2\nM2\n",
       nullptr,
       nullptr,
       {}},

      // Group-0 codes and axis words, as LinuxCNC reads them.
      {"G4 with an axis word: a dwell, then a cut in the G1 mode in force",
       START "G4 P0.5 X20\nY10\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"G4 after a G1 move on its line",
       START "G1 X20 G4 P0.2\nY10\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"G4 after a G0 move on its line",
       START "G0 X20 G4 P0.1\nG1 Y10\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"M0, G4 and an axis word: dwell, cut, then stop",
       START "M0 G4 P1 X20\nY10\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"G28.1 with an axis word: the cut is the G1 mode's",
       START "G28.1 X20\nY10\nG0 Z5\nM2\n",
       nullptr,
       nullptr,
       {}},
      {"G30.1 with an axis word", START "G30.1 X20\nY10\nG0 Z5\nM2\n", nullptr, nullptr, {}},
      {"G28 with Z alone homes Z alone: X and Y stay known",
       START "X10\nG28 Z10\nG0 Z5\nG1 Z-1\nX20\nG0 Z5\nM2\n",
       nullptr,
       "1 G28/G30 moves copied unchanged (line 6)",
       {}},
      {"G4 on an arc's line, whose P would also be the turns",
       START "G2 X10 I5\nG4 P1 X0 I-5\nG0 Z5\nM2\n",
       "LINE 6: G4 on an arc's line: its P would be both the dwell and the arc's turns",
       nullptr,
       {}},
      {"a tool-table line naming Z leaves Z unknown",
       START "G10 L1 P1 Z1\nX10\nG0 Z5\nM2\n",
       "LINE 6: feed move from a position that is not known yet (give X, Y and Z with G0 first)",
       nullptr,
       {}},

      // The program's end.
      {"lines after M30 that move nothing are copied",
       START "X10\nG0 Z5 M30\nM5\n(done)\n",
       nullptr,
       nullptr,
       {}},
      {"a move after M30",
       START "X10\nG0 Z5 M30\nG0 X0\n",
       "LINE 7: move after the end of the program (M30 at line 6): grbl runs what a sender keeps "
       "streaming, and would cut it uncompensated; remove the lines after the end",
       nullptr,
       {}},
      {"a move after the closing %",
       "%\n" START "X10\nG0 Z5\n%\nG1 X5\n",
       "LINE 9: move after the end of the program (% at line 8): grbl runs what a sender keeps "
       "streaming, and would cut it uncompensated; remove the lines after the end",
       nullptr,
       {}},

      // What grbl runs and rs274 does not.
      {"K0 on every G17 arc (rs274 reads the program without its K words)",
       START "G2 X10 Y0 I5 J0 K0\nG3 X0 Y0 I-5 J0 K0.000\nG0 Z5\nM2\n",
       nullptr,
       "2 arc words of another plane (K0 on a G17 arc, J0 on G18, I0 on G19) ignored, as grbl "
       "does (lines 5, 6)",
       {DropWordsOf('K')}},
      {"grbl homing, unlock and a report (rs274 reads the program without its $ lines)",
       "$H\n$X\n" START "X10\n$G\nG0 Z5\n$H\nG0 X0 Y0 Z5\nG1 Z-1\nX5\nG0 Z5\nM2\n",
       nullptr,
       "4 grbl system commands copied ($H and $J= leave the position unknown) (lines 1, 2, 8, "
       "10)",
       {DropLinesHolding("$")}},
      {"a grbl command that writes a setting",
       "$100=250\n" START "M2\n",
       "LINE 1: grbl command $100=250 is not supported (only $H, $J=, $X, $$, $#, $G, $I, $N, $C "
       "and $SLP are copied)",
       nullptr,
       {}},
      {"a cut with no feed rate in force (rs274 gets F100 first in both)",
       "G21 G90\nG0 X0 Y0 Z5\nG1 Z-1\nX10\nG2 X20 I5\nG0 Z5\nM2\n",
       nullptr,
       "1 feed move with no feed rate in force: the controller stops there unless one is set "
       "(line 3)",
       {SetFeedRateFirst("F100")}},
      {"a retract along Z before X and Y are known",
       "G21 G90\nG1 Z5 F1500\nG0 X10 Y10\nG1 Z-1 F100\nX20\nG0 Z5\nM2\n",
       nullptr,
       "1 feed moves above the work's top from a place not known yet, raised by the highest "
       "probed height as rapids are (line 2)",
       {}},
      {"a retract, then a feed across above the work, before X and Y are known",
       "G21 G90\nG1 Z5 F1500\nG1 X10 Y10\nG1 Z-1 F100\nX20\nG0 Z5\nM2\n",
       nullptr,
       "2 feed moves above the work's top from a place not known yet, raised by the highest "
       "probed height as rapids are (lines 2, 3)",
       {}},
      {"a feed across from a place not known at a height not known",
       "G21 G90\nG1 X10 Y10 F1500\nG1 Z-1\nM2\n",
       "LINE 2: feed move from a position that is not known yet (give X, Y and Z with G0 first)",
       nullptr,
       {}},
      {"a cut along Z below 0 before X and Y are known",
       "G21 G90\nG0 Z5\nG1 Z-1 F100\nM2\n",
       "LINE 3: feed move from a position that is not known yet (give X, Y and Z with G0 first): "
       "a cut below Z 0 where X and Y are not known",
       nullptr,
       {}},
      {"arcs of radius 0 at a hole too small to cut (rs274 reads the program without them)",
       "G21 G90\nG0 X5 Y5 Z2\nG1 Z-1 F100\nG2 I0 J0\nG2 X5 Y5 Z-1 I0 J0\nG0 Z2\nG0 X10\n"
       "G1 Z-1\nG0 Z5\nM2\n",
       nullptr,
       "2 arcs of radius 0 kept where the tool stands: they move nowhere (LinuxCNC refuses them) "
       "(lines 4, 5)",
       {DropLinesHolding("I0 J0")}},
      {"an arc of radius 0 that plunges",
       "G21 G90\nG0 X5 Y5 Z2\nG2 X5 Y5 Z-1 I0 J0 F100\nM2\n",
       "LINE 3: arc of radius 0 (its centre is its start point) that moves along Z alone: write "
       "it as G1",
       nullptr,
       {}},
      {"comments holding parentheses (rs274 reads the program without them)",
       "(Drill 0.5mm (R))\n" START "X10 (side (a))\nG0 Z5\nM2\n",
       nullptr,
       "2 comments holding parentheses read as one comment, copied as written (LinuxCNC refuses "
       "such lines) (lines 1, 6)",
       {DropNestedComments()}},
  };
  TempDir dir;
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("program.ngc");
    WriteFileBytes(path, c.program);
    const ModalVerdict verdict = JudgeModalProgram(path, 20, c.forRs274);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(verdict.refused) << verdict.report;
      EXPECT_EQ(verdict.refusal, c.refusal);
      continue;
    }
    if (verdict.refused) {
      ADD_FAILURE() << verdict.refusal;
      continue;
    }
    EXPECT_TRUE(verdict.inputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.outputRuns) << verdict.detail;
    EXPECT_TRUE(verdict.followed) << verdict.detail;
    if (c.reported != nullptr) {
      EXPECT_NE(verdict.report.find(c.reported), std::string::npos) << verdict.report;
    }
  }
}

#undef START

}  // namespace
}  // namespace orvane::testing
