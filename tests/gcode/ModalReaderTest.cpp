// The modal reading, one construct at a time: each program's events as the sink sees
// them. The programs it must refuse, with their line and reason, are data:
// data/programs/refused/modal (gcode/RefusedProgramsTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcode/ModalReader.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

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
      {"after a return home of Z, moves across are copied until one names Z",
       "G0 X1 Y1 Z1\nG28 G91 Z0\nG90 G1 X2\nG0 Y3\nG1 Z-1\nG28 X0\nG53 G0 Z0\nG1 Y4\n"
       "G0 Z5\nG0 X1 Y1\nG30\nG1 X2 Y2\n",
       "1 G0 1 1 1\n2 COPY inc home\n3 COPY at-home-height\n4 COPY at-home-height\n"
       "5 G1 2 3 -1\n6 COPY home\n7 COPY machine\n8 COPY at-home-height\n9 G0 ? 4 5\n"
       "10 G0 1 1 5\n11 COPY home\n12 COPY at-home-height\n"},
      {"G53 moving Z with X leaves Z unknown, not at a height a return left",
       "G0 X1 Y1 Z1\nG53 G0 X0 Z0\nG0 Y2\nG1 Y3\n",
       "1 G0 1 1 1\n2 COPY machine\n3 G0 ? 2 ?\n"
       "REFUSED 4: feed move from a position that is not known yet (give X, Y and Z with G0 "
       "first)\n"},
      {"offsets the program sets: the moves told where the program started",
       "G0 X10 Y10 Z5\nG92 X0 Y0\nG0 X1\nG52 Y3\nG0 Y1\nG92.2\nG0 X2\nG92.3\nG0 Y0\n"
       "G92.1\nG0 X3\n",
       "1 G0 10 10 5\n2 COPY offset\n3 G0 11 10 5\n4 COPY offset\n5 G0 11 4 5\n"
       "6 COPY offset\n7 G0 2 4 5\n8 COPY offset\n9 G0 2 3 5\n10 COPY offset\n"
       "11 G0 3 3 5\n"},
      {"G10 L20 on the active work system; G52 where the tool is not known",
       "G55 G52 X5\nG0 X0 Y0 Z5\nG10 L20 P2 X1\nG0 X0\nG10 L20 P0 Y2 Z0\nG1 Z-1\n",
       "1 COPY offset\n2 G0 5 0 5\n3 COPY offset\n4 G0 4 0 5\n5 COPY offset\n"
       "6 G1 4 0 4\n"},
      {"an offset with G91 in force is no step; a change of units takes it along",
       "G21 G0 X25.4 Y0 Z0\nG91 G92 X0\nG0 X25.4\nG90 G20\nG0 X2\n",
       "1 G0 25.4 0 0 [G21]\n2 COPY inc offset\n3 G0 50.8 0 0 inc\n4 COPY\n"
       "5 G0 76.2 0 0\n"},
      {"a copied line naming Z after a return home leaves Z unknown",
       "G0 X1 Y1 Z1\nG28 Z1\nG10 L1 P1 Z2\nG1 X2\n",
       "1 G0 1 1 1\n2 COPY home\n3 COPY\n"
       "REFUSED 4: feed move from a position that is not known yet (give X, Y and Z with G0 "
       "first)\n"},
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
      {"an end a rounding error from its start makes a full circle",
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
      {"after the program's end, lines that move nothing are copied (the language as comments)",
       "%\nG0 X0 Y0 Z5\n%\nM5\n(end)\n$H\nG0 X#1\n",
       "1 COPY\n2 G0 0 0 5\n3 COPY\n4 COPY\n5 COPY\n6 COPY\n7 COPY ran\n"},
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

// Whether an arc ending near its start is a full circle: its end is then set to its start
// exactly, for the chords to close.
TEST(ModalReader, AnArcIsAFullCircleWhereItsEndIsAMillionthOfARadianAhead) {
  struct ArcEnds : RecordingSink {
    void Arc(const SourceLine& line, const ArcMove& arc) override {
      closed.push_back(arc.to[0] == arc.from[0] && arc.to[1] == arc.from[1]);
      offItsEnd.push_back((line.notes & kNoteFullCircleOffItsEnd) != 0);
      RecordingSink::Arc(line, arc);
    }
    std::vector<bool> closed;
    std::vector<bool> offItsEnd;
  };
  struct ArcCase {
    const char* name;
    const char* arc;  // from X0.1 Y10 Z0, in a program of four decimals
    bool full;
    // A full circle whose end as written lies beyond the program's rounding of its start:
    // reported, as a far centre makes it a wide circle no short arc meant.
    bool offItsEnd;
  };
  const ArcCase cases[] = {
      {"back to the start exactly", "G3 X0.1 Y10 I5 J0", true, false},
      {"its start's ray, a little farther out: no angle at all", "G2 X0.1003 Y10 I5 J0", true,
       true},
      // Eight millionths of a radian: within the rounding of a program of four decimals,
      // which once made a full circle of it; LinuxCNC and grbl cut the short arc.
      {"0.00004 ahead along the circle", "G2 X0.1 Y10.00004 I5 J0", false, false},
      {"0.00004 behind: nearly a full circle", "G3 X0.1 Y10.00004 I5 J0", false, false},
      // At a radius of 1000, 0.0008 is eight tenths of a millionth of a radian.
      {"0.0008 ahead about a far centre", "G2 X0.1 Y10.0008 I1000 J0", true, true},
      {"0.0012 ahead about the far centre", "G2 X0.1 Y10.0012 I1000 J0", false, false},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArcEnds sink;
    ModalReader reader(sink);
    ASSERT_TRUE(reader.ReadLine({1, "G21 G0 X0.1000 Y10.0000 Z0 F100\n"}));
    const std::string arc = std::string(c.arc) + "\n";
    ASSERT_TRUE(reader.ReadLine({2, arc})) << sink.text;
    EXPECT_EQ(sink.closed, std::vector<bool>{c.full});
    EXPECT_EQ(sink.offItsEnd, std::vector<bool>{c.offItsEnd});
  }
}

// The program is run first, as LinuxCNC runs its language: the reading gets its lines in
// the order they run, from the lines they were read from, each as it ran ("ran").
TEST(ModalReader, ReadsTheLinesAsTheProgramsLanguageRunsThem) {
  const Case cases[] = {
      {"parameters and expressions give the words their values",
       "#1=2 (depth)\nG0 X[#1*3] Y#1 Z5\nG1 Z-#1 F[50*2]\n",
       "1 COPY ran\n2 G0 6 2 5 ran\n3 G1 6 2 -2 [F100] ran\n"},
      {"an assignment takes effect after the line's other words",
       "#1=1\n#1=5 G0 X#1 Y0 Z0\nG0 X#1\n",
       "1 COPY ran\n2 G0 1 0 0 [(#1=5)] ran\n3 G0 5 0 0 ran\n"},
      {"a loop's lines each time they run",
       "G0 X0 Y0 Z1\n#1=0\no1 while [#1 LT 2]\nG1 X#1\n#1=[#1+1]\no1 endwhile\n",
       "1 G0 0 0 1\n2 COPY ran\n3 COPY ran\n4 G1 0 0 1 ran\n5 COPY ran\n6 COPY ran\n"
       "3 COPY ran\n4 G1 1 0 1 ran\n5 COPY ran\n6 COPY ran\n3 COPY ran\n6 COPY ran\n"},
      {"a subroutine's lines where it is called, with its arguments",
       "o<hole> sub\nG0 X#1 Y#2\nG1 Z-1\nG0 Z1\no<hole> endsub\nG0 X0 Y0 Z1\n"
       "o<hole> call [3] [4]\nM2\n",
       "6 G0 0 0 1\n7 COPY ran\n1 COPY ran\n2 G0 3 4 1 ran\n3 G1 3 4 -1\n4 G0 3 4 1\n"
       "5 COPY ran\n8 COPY\n"},
      {"after the end, a definition's moves are comments, a move outside one is refused",
       "G0 X0 Y0 Z1\nM2\no1 sub\nG1 X5\no1 endsub\nG1 X6\n",
       "1 G0 0 0 1\n2 COPY\n3 COPY ran\n4 COPY ran\n5 COPY ran\nREFUSED 6: move after the end of "
       "the program (M2 at line 2): grbl runs what a sender keeps streaming, and would cut it "
       "uncompensated; remove the lines after the end\n"},
      {"a program's number is a comment", "O1000\nG0 X1 Y1 Z1\n", "1 COPY ran\n2 G0 1 1 1\n"},
      {"what the run cannot work out refuses its line", "G0 X0 Y0 Z1\nG1 X#<nowhere>\n",
       "1 G0 0 0 1\nREFUSED 2: column 5: reads #<nowhere>, which is not set here (LinuxCNC "
       "stops too): set it before this line\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events) << c.program;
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

TEST(ModalReader, RefusesALineThatTheFileReaderCutUntilTheProgramsEnd) {
  const std::string longComment = "(" + std::string(300, 'x') + ")\n";
  struct FileCase {
    const char* name;
    std::string program;
    const char* events;
  };
  const FileCase cases[] = {
      {"before the end, refused at its first piece", "G0 X0 Y0 Z0\n" + longComment + "G0 X1\n",
       "1 G0 0 0 0\nREFUSED 2: line longer than 255 characters\n"},
      {"in a loop's body, at the piece the run reaches",
       "#1=0\no1 while [#1 LT 2]\n#1=[#1+1]\n" + longComment + "o1 endwhile\n",
       "1 COPY ran\n2 COPY ran\n3 COPY ran\nREFUSED 4: line longer than 255 characters\n"},
      {"after the end, its pieces go on unread", "G0 X0 Y0 Z0\nM2\n" + longComment,
       "1 G0 0 0 0\n2 COPY\n3 COPY\n4 COPY\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::WriteFileBytes(dir.File("long.nc"), c.program);
    std::optional<TextLineReader> input = TextLineReader::Open(dir.File("long.nc"));
    ASSERT_TRUE(input);
    RecordingSink sink;
    ReadModalProgram(*input, sink);
    EXPECT_EQ(sink.text, c.events);
  }
}

}  // namespace
}  // namespace orvane
