// The modal reading, one construct at a time: each program's events as the sink sees
// them, and the programs that must be refused with their line and reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcode/ModalReader.h"
#include "support/RecordingSink.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::RecordingSink;

// Reads `program` from the power-on state, with a feed rate in force unless `noFeed`, so
// that the cases need no F word of their own.
std::string Read(const std::string& program, bool noFeed = false) {
  ModalState powerOn;
  if (!noFeed) powerOn.feed = 100.0;
  return testing::ReadModalEvents(program, powerOn);
}

struct Case {
  const char* name;
  const char* program;
  const char* events;
};

TEST(ModalReader, FollowsEachConstructAsAController) {
  const Case cases[] = {
      {"modal G1 on lines without a motion word; other words never change the mode",
       "G0 X0 Y0 Z5\nG1 Z-1 F100\nX5\nM3 S1000\nY5 (side)\nG17 X0\n",
       "1 G0 0 0 5\n2 G1 0 0 -1 [F100]\n3 G1 5 0 -1\n4 COPY\n5 G1 5 5 -1 [(side)]\n"
       "6 G1 0 5 -1 [G17]\n"},
      {"block numbers, lower case, blanks inside words and a motion word after others",
       "n10 g0 x1 y2 z3\nN20 M3 G 1 X 5\n", "1 G0 1 2 3\n2 G1 5 2 3 [M3]\n"},
      {"G0 is safe while X or Y is unknown; a Z-only feed at the known X, Y",
       "G0 Z5\nG0 X1 Y1\nG1 Z-1\n", "1 G0 ? ? 5\n2 G0 1 1 5\n3 G1 1 1 -1\n"},
      {"a plunge at a known X, Y needs no start height", "G0 X1 Y1\nG1 Z-1\n",
       "1 G0 1 1 ?\n2 G1 1 1 -1\n"},
      {"G90 G1 on one line, then G91 increments", "G0 X1 Y1 Z1\nG91 G1 X1 Z-2\nY2\nG90 X0\n",
       "1 G0 1 1 1\n2 G1 2 1 -1 inc\n3 G1 2 3 -1 inc\n4 G1 0 3 -1\n"},
      {"arc with I J (G91.1, the default), then modal arc",
       "G0 X0 Y0 Z0\nG2 X10 Y0 I5 J0\nX0 I-5\n",
       "1 G0 0 0 0\n2 G2 10 0 0 C 5 0\n3 G2 0 0 0 C 5 0\n"},
      {"arc centre absolute under G90.1", "G0 X0 Y0 Z0\nG90.1\nG3 X10 Y0 I5 J0\n",
       "1 G0 0 0 0\n2 COPY\n3 G3 10 0 0 C 5 0\n"},
      {"R arcs: positive R the short way, negative R the long way",
       "G0 X0 Y0 Z0\nG2 X10 Y0 R5\nG2 X0 Y10 R-10\nG3 X10 Y10 R10\n",
       // Centres as LinuxCNC's rs274 computes them for the same lines.
       "1 G0 0 0 0\n2 G2 10 0 0 C 5 0\n3 G2 0 10 0 C 0 0\n4 G3 10 10 0 C 5 18.6603\n"},
      {"full circle, helix and turns; a full circle without axis words",
       "G0 X10 Y0 Z0\nG3 I-10 Z-1 P3\nG2 J5\n",
       "1 G0 10 0 0\n2 G3 10 0 -1 C 0 0 P3\n3 G2 10 0 -1 C 10 5\n"},
      {"arcs in G18 and G19 planes", "G0 X0 Y0 Z0\nG18 G2 X10 Z0 I5 K0\nG19 G3 Y10 Z0 J5 K0\n",
       "1 G0 0 0 0\n2 G2 10 0 0 C 0 5 ZX [G18]\n3 G3 10 10 0 C 5 0 YZ [G19]\n"},
      {"units stated before the first move, work offset before the first move",
       "G21 G54\nG0 X0 Y0 Z1\nG21\n", "1 COPY\n2 G0 0 0 1\n3 COPY\n"},
      {"G53 copied, its axes unknown until given again", "G0 X1 Y1 Z1\nG53 G0 Z0\nG0 Z2\nG1 X2\n",
       "1 G0 1 1 1\n2 COPY machine\n3 G0 1 1 2\n4 G1 2 1 2\n"},
      {"G28 copied, every axis unknown", "G0 X1 Y1 Z1\nG28\nG0 Z3\n",
       "1 G0 1 1 1\n2 COPY home\n3 G0 ? ? 3\n"},
      {"G28 with an axis word homes that axis alone", "G0 X1 Y1 Z1\nG28 Z5\nG1 Z-1\n",
       "1 G0 1 1 1\n2 COPY home\n3 G1 1 1 -1\n"},
      {"a copied G10 tool-table line leaves the axes it names unknown",
       "G0 X1 Y1 Z1\nG10 L1 P1 Z2\nG0 X2\n", "1 G0 1 1 1\n2 COPY\n3 G0 2 1 ?\n"},
      {"G4, G28.1 and G30.1 leave the axis words to the motion mode; M0 acts after",
       "G0 X0 Y0 Z0\nG1 Z-1\nG4 P0.5 X20\nG1 Y5 G4 P0.2\nM0 G4 P1 X0\nG28.1 Y0\nG0 G30.1 "
       "Z1\nG4 P1\n",
       "1 G0 0 0 0\n2 G1 0 0 -1\n3 G1 20 0 -1 [G4 P0.5]\n4 G1 20 5 -1 [G4 P0.2]\n"
       "5 G1 0 5 -1 [G4 P1] then[M0]\n6 G1 0 0 -1 [G28.1]\n7 G0 0 0 1 [G30.1]\n8 COPY\n"},
      {"grbl system commands copied; homing and jogging leave every axis unknown",
       "$X\nG0 X1 Y1 Z1\n$h\nG0 Z5\n$J=G91 X10 F100\n$G (modes)\n",
       "1 COPY grbl\n2 G0 1 1 1\n3 COPY grbl\n4 G0 ? ? 5\n5 COPY grbl\n6 COPY grbl\n"},
      {"a zero arc word of another plane is ignored", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 K0\n",
       "1 G0 0 0 0\n2 G2 10 0 0 C 5 0 other-plane-word\n"},
      {"an end within the program's rounding of its start makes a full circle",
       "G21 G0 X0.1 Y10 Z0\nG91 G1 X0.2\nG90 G3 X0.3 I5 J0\nG18 G2 Z0 X0.3 K1 P2\n",
       "1 G0 0.1 10 0 [G21]\n2 G1 0.3 10 0 inc\n3 G3 0.3 10 0 C 5.3 10\n"
       "4 G2 0.3 10 0 C 1 0.3 ZX P2 [G18]\n"},
      {"a feed along Z alone above the work's top before X and Y are known",
       "G1 Z5\nG0 X1 Y1\nG1 Z0\n", "1 G1 ? ? 5 clearing\n2 G0 1 1 5\n3 G1 1 1 0\n"},
      {"a feed across above the work's top from a place not known, from a known height",
       "G1 Z5\nG1 X3 Y4\nG1 Z0\n", "1 G1 ? ? 5 clearing\n2 G1 3 4 5 clearing\n3 G1 3 4 0\n"},
      {"an arc of radius 0 back to its start: copied, or kept in place when it gives Z",
       "G0 X1 Y1 Z0\nG2 I0 J0\nG3 X1 Y1 Z0 I0 J0\nG91 G2 X0 Z0 I0 J0\n",
       "1 G0 1 1 0\n2 COPY zero-radius\n3 G1 1 1 0 zero-radius\n4 COPY inc zero-radius\n"},
      {"comments holding parentheses are read as one comment",
       "(Drill 0.5mm (R))\nG0 X1 (cut (a) (b)) \n",
       "1 COPY nested-comment\n2 G0 1 ? ? [(cut (a) (b))] nested-comment\n"},
      {"after the program's end, lines that move nothing are copied",
       "%\nG0 X0 Y0 Z5\n%\nM5\n(end)\n$H\nG0 X#1\n",
       "1 COPY\n2 G0 0 0 5\n3 COPY\n4 COPY\n5 COPY\n6 COPY\n7 COPY\n"},
      {"tool change and tool length are reported, words kept",
       "T1 M6\nG43 H1 G0 X0 Y0 Z5 M8\nG49\n",
       "1 COPY tool\n2 G0 0 0 5 [G43 H1 M8] length\n3 COPY length\n"},
      {"stop words act after the move", "G0 X0 Y0 Z5\nG0 Z10 M30\nM5\n",
       "1 G0 0 0 5\n2 G0 0 0 10 then[M30]\n3 COPY\n"},
      {"comments, blank lines, % and a block number alone", "%\n(setup)\n\nN5\n; end\n",
       "1 COPY\n2 COPY\n3 COPY\n4 COPY\n5 COPY\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events) << c.program;
  }
}

TEST(ModalReader, RefusesWhatItCannotFollowWithLineAndReason) {
  const Case cases[] = {
      {"feed from an unknown position", "G1 X5 Y5 Z-1\n",
       "feed move from a position that is not known yet (give X, Y and Z with G0 first)"},
      {"feed after G28 before the axes are given again", "G0 X0 Y0 Z0\nG28\nG1 X1\n",
       "feed move from a position that is not known yet (give X, Y and Z with G0 first)"},
      {"Z feed below Z 0 before X and Y are known", "G0 Z5\nG1 Z-1\n",
       "feed move from a position that is not known yet (give X, Y and Z with G0 first): a cut "
       "below Z 0 where X and Y are not known"},
      {"feed along X and Z from an unknown Z", "G0 X0 Y0\nG1 X1 Z-1\n",
       "feed move from a position that is not known yet (give X, Y and Z with G0 first)"},
      {"incremental move from unknown", "G91 G0 X5\n",
       "incremental move along X from a position that is not known yet"},
      {"G92", "G0 X0 Y0 Z0\nG92 X0\n",
       "G92 shifts the coordinates: the probe map would no longer line up with the work"},
      {"G92.1", "G92.1\n",
       "G92.1 shifts the coordinates: the probe map would no longer line up with the work"},
      {"G52", "G52 X1\n",
       "G52 shifts the coordinates: the probe map would no longer line up with the work"},
      {"G10 L2", "G10 L2 P1 X0\n",
       "G10 L2/L20 sets a work offset: the probe map would no longer line up with the work"},
      {"work offset after the first move", "G54 G0 X0 Y0 Z0\nG55\n",
       "a change of work offset after the first move: the probe map would no longer line up "
       "with the work"},
      // From the fuzzer: a coordinate that a units change makes overflow.
      {"a position too large in the new units", "G20 G0 X1e307 Y0 Z0\nG21\n",
       "a coordinate too large in the new units"},
      {"a move too large in the first moves' units", "G21 G0 X0 Y0 Z0\nG20\nG0 X1e307\n",
       "a coordinate too large once converted to the units of the program's first moves"},
      {"units first stated after the first move", "G0 X0 Y0 Z0\nG20\n",
       "units stated after the first move: the moves before it are in the controller's own "
       "units, which the probe map cannot know (state G20 or G21 before the first move)"},
      {"inverse time", "G93\n", "inverse time feed (G93) is not supported"},
      {"cutter compensation with a move", "G0 X0 Y0 Z0\nG41 D1\nG1 X5\n",
       "moves with cutter radius compensation (G41/G42) are not supported"},
      {"parameter", "G0 X0 Y0 Z0\nG1 Z#2\n", "parameters (#) are not supported"},
      {"expression", "G0 X[1+2]\n", "expressions ([ ]) are not supported"},
      {"O-word", "O100 sub\n", "O-words (subroutines, loops) are not supported"},
      {"M98", "M98 P100\n", "subprogram calls (M98, M99) are not supported"},
      {"block delete", "/G0 X1\n", "block delete (/) is not supported"},
      {"rotary axis", "G0 A90\n", "axis word A (rotary or secondary axis) is not supported"},
      {"unknown G code", "G5.1 X1\n", "unknown G code G5.1"},
      {"two motion codes", "G0 G1 X1\n", "two motion codes in one block"},
      {"two plane codes", "G17 G18\n", "two G codes of one modal group in one block (G17, G18)"},
      {"arc end off its circle", "G0 X0 Y0 Z0\nG2 X10 Y0 I4 J0\n",
       "the arc's end point is not on its circle (start radius 4.0000, end radius 6.0000)"},
      {"R arc too short", "G0 X0 Y0 Z0\nG2 X10 Y0 R4\n",
       "arc radius too small to reach the end point"},
      {"R arc to its own start", "G0 X0 Y0 Z0\nG2 X0 Y0 R4\n",
       "R arc whose end point is its start point"},
      {"arc without centre", "G0 X0 Y0 Z0\nG2 X10 Y0\n",
       "arc without a centre (I, J, K) or a radius (R)"},
      {"K on an XY arc", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 K1\n", "K word on an arc in the G17 plane"},
      {"axis words after G80", "G80\nX1\n", "axis words without a motion mode (after G80)"},
      {"unclosed comment", "G0 X1 (oops\n", "comment without its closing )"},
      {"word without number", "G0 X\n", "word X has no number"},
      {"two X words", "G0 X1 X2\n", "more than one X word on one line"},
      {"R full circle", "G0 X0 Y0 Z0\nG2 R5\n", "R arc whose end point is its start point"},
      {"I on a straight move", "G0 X0 Y0 Z0\nG1 X1 I1\n",
       "I, J or K word without an arc to use it"},
      {"already compensated", "(ORVANE MODAL COMPENSATED OVER scan.csv)\n",
       "this program was already compensated by Orvane (its first line says so)"},
      {"a move after M2", "G0 X0 Y0 Z5\nM2\n\nX5\n",
       "move after the end of the program (M2 at line 2): grbl runs what a sender keeps "
       "streaming, and would cut it uncompensated; remove the lines after the end"},
      {"a full circle after M30", "G0 X0 Y0 Z5\nG2 X2 I1 M30\nI1\n",
       "move after the end of the program (M30 at line 2): grbl runs what a sender keeps "
       "streaming, and would cut it uncompensated; remove the lines after the end"},
      {"a move after the closing %", "%\nG0 X0 Y0 Z5\n%\nG0 Z1\n",
       "move after the end of the program (% at line 3): grbl runs what a sender keeps "
       "streaming, and would cut it uncompensated; remove the lines after the end"},
      {"G4 on an arc's line", "G0 X0 Y0 Z0\nG2 X10 I5\nG4 P2 X0 I-5\n",
       "G4 on an arc's line: its P would be both the dwell and the arc's turns"},
      {"G4 with axis words during a drilling cycle", "G0 X0 Y0 Z5\nG81 X1 Z-1 R1\nG4 P1 X2\n",
       "G4 with axis words while a drilling cycle is in force"},
      {"G28 with a motion code and axis words", "G0 G28 X1\n",
       "a motion code and G28 share the axis words"},
      {"G10 with an L it does not know", "G10 L3 P1 Z1\n",
       "G10 without L0, L1, L10, L11 (tool table), L2 or L20"},
      {"an arc end beyond the program's rounding, within the chord tolerance",
       "G21 G0 X0.1000 Y10 Z0\nG3 X0.1003 I5 J0\n",
       "arc ending 0.0003 from its start: beyond the program's rounding (0.00005) but within the "
       "chord tolerance (0.0005), it may be meant as a full circle or as a short arc; give its "
       "end as its start for a full circle"},
      {"the same in inches, where the rounding allowed is smaller",
       "G20 G0 X0.1000 Y1 Z0\nG3 X0.1001 I1\n",
       "arc ending 0.0001 from its start: beyond the program's rounding (0.00002) but within the "
       "chord tolerance (0.0005), it may be meant as a full circle or as a short arc; give its "
       "end as its start for a full circle"},
      {"an R arc back to its start by rounding", "G0 X0.1 Y0 Z0\nG91 G1 X0.2\nG90 G2 X0.3 R5\n",
       "R arc whose end point is its start point (within the program's rounding: give a full "
       "circle's centre with I and J)"},
      {"an arc of radius 0 that moves along Z", "G0 X1 Y1 Z0\nG2 X1 Y1 Z-1 I0 J0\n",
       "arc of radius 0 (its centre is its start point) that moves along Z alone: write it as G1"},
      {"an arc of radius 0 in G18 that moves along Y", "G0 X1 Y1 Z0\nG18 G2 Y2 I0 K0\n",
       "arc of radius 0 (its centre is its start point) that moves along Y alone: write it as G1"},
      {"a grbl command that writes a setting", "$100=250\n",
       "grbl command $100=250 is not supported (only $H, $J=, $X, $$, $#, $G, $I, $N, $C and $SLP "
       "are copied)"},
      {"a grbl reset", "$RST=*\n",
       "grbl command $RST=* is not supported (only $H, $J=, $X, $$, $#, $G, $I, $N, $C and $SLP "
       "are copied)"},
      {"a comment holding parentheses with words after it", "(a (b)) G0 X1\n",
       "comment holding parentheses, followed by more words"},
      {"words between comments, one holding parentheses", "(a (b)) G0 X1 (c)\n",
       "comment holding parentheses, followed by more words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string events = Read(c.program);
    const std::size_t lines = testing::SplitLines(c.program).size();
    std::string expected = "REFUSED ";
    expected += std::to_string(lines) + ": " + c.events + "\n";
    ASSERT_GE(events.size(), expected.size()) << events;
    // The refusal is the last event, on the program's last line.
    EXPECT_EQ(events.substr(events.size() - expected.size()), expected) << events;
  }
}

TEST(ModalReader, ReportsTheFirstCutWithoutAFeedRate) {
  // The controller stops there unless the operator has set one: said once, not per move.
  EXPECT_EQ(Read("G0 X0 Y0 Z5\nG1 Z-1\nX1\nG2 X2 R0.5\n", /*noFeed=*/true),
            "1 G0 0 0 5\n2 G1 0 0 -1 no-feed-rate\n3 G1 1 0 -1\n4 G2 2 0 -1 C 1.5 0\n");
  EXPECT_EQ(Read("G0 X0 Y0 Z5\nG1 Z-1 F0\n", /*noFeed=*/true),
            "1 G0 0 0 5\n2 G1 0 0 -1 [F0] no-feed-rate\n");
  EXPECT_EQ(Read("F50\nG0 X0 Y0 Z5\nG1 Z-1\n", /*noFeed=*/true),
            "1 COPY\n2 G0 0 0 5\n3 G1 0 0 -1\n");
}

TEST(ModalReader, RefusesALineThatTheReaderCut) {
  RecordingSink sink;
  ModalReader reader(sink);
  EXPECT_TRUE(reader.ReadLine("G0 X0 Y0 Z0\n"));
  EXPECT_FALSE(reader.ReadLine(std::string(255, 'X'), /*cut=*/true));
  EXPECT_FALSE(reader.ReadLine("G0 X1\n"));  // nothing after a refusal
  EXPECT_EQ(sink.text, "1 G0 0 0 0\nREFUSED 2: line longer than 255 characters\n");
}

}  // namespace
}  // namespace orvane
