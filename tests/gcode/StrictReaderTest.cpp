// The strict reading as the moves it reports: what it follows, what it copies (and the
// axes that copying leaves unknown), and where it finds the motion word. The programs it
// must refuse are data: data/programs/refused/strict (gcode/RefusedProgramsTest.cpp).
#include "gcode/StrictReader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RecordingSink.h"

namespace orvane {
namespace {

using testing::RecordingSink;

std::string Read(const std::string& program, MotionWordSpaces spaces = MotionWordSpaces::kKept) {
  RecordingSink sink;
  StrictReader reader(sink, spaces);
  std::size_t start = 0;
  std::int64_t number = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    end = end == std::string::npos ? program.size() : end + 1;
    reader.ReadLine(std::string_view(program).substr(start, end - start), ++number);
    start = end;
  }
  return sink.text;
}

TEST(StrictReader, ReportsTheMovesOfG0ToG3LinesAndCopiesTheRest) {
  struct Case {
    const char* name;
    const char* program;
    const char* events;
  };
  const Case cases[] = {
      {"axes unknown until given; words other than the coordinates carried",
       "G0 Z5\nG1 X1 Y2 F300 M3\n", "1 G0 ? ? 5\n2 G1 1 2 5 [F300 M3]\n"},
      {"arc centre from I and J, relative to the start", "G0 X1 Y0 Z0\nG3 X0 Y1 I-1\n",
       "1 G0 1 0 0\n2 G3 0 1 0 C 0 0\n"},
      {"a modal move is copied, and the axes it names are unknown afterwards; a cut where Y "
       "is not known, at the work's top, clears the highest probed point",
       "G0 X0 Y0 Z0\nX5 Y5\nG1 X1\n", "1 G0 0 0 0\n2 COPY copied\n3 G1 1 ? 0 clearing\n"},
      {"a line naming no axis is copied without notice", "G0 X0 Y0 Z0\nM3 S100\n",
       "1 G0 0 0 0\n2 COPY\n"},
      {"a parameter is a value only the controller knows; the cut after it goes out without Z",
       "G0 X0 Y0 Z0\nG1 Z#2\nG1 X1\n", "1 G0 0 0 0\n2 COPY copied\n3 G1 1 0 ? copied\n"},
      {"an arc without a centre goes out as written and the tool ends at its end",
       "G0 X0 Y0 Z0\nG2 X10 Y0\nG1 X11\n", "1 G0 0 0 0\n2 COPY MOVE 10 0 0 copied\n3 G1 11 0 0\n"},
      {"G28 leaves every axis unknown", "G0 X1 Y1 Z1\nG28\nG1 X2\n",
       "1 G0 1 1 1\n2 COPY home\n3 G1 2 ? ? copied\n"},
      {"a motion word with a blank inside is no motion word here", "G0 X0 Y0 Z0\nG 1 X5\n",
       "1 G0 0 0 0\n2 COPY copied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events);
  }
}

// A move the reading copies still ends where its words say, Z included; a cut while Z is
// unknown goes out without Z, at whatever depth the machine is, and is counted with the
// copied moves.
TEST(StrictReader, CopiedMovesEndAtTheirWordsAndCutsWithoutZAreCounted) {
  struct Case {
    const char* name;
    const char* program;
    const char* events;
  };
  const Case cases[] = {
      // The arc's Z used to stay unknown: the "G1 X5" after it went out without Z, at
      // depth -1, uncompensated and not counted.
      {"an arc from a start whose Z is unknown ends at its Z", "G0 X2\nG2 X4 Y0 I1 Z-1\nG1 X5\n",
       "1 G0 2 ? ?\n2 COPY MOVE 4 0 -1 copied\n3 G1 5 0 -1\n"},
      {"an arc from a start whose X and Y are unknown, the same",
       "G0 Z1\nG3 X1 Y1 Z-0.5 I1\nG1 X2\n",
       "1 G0 ? ? 1\n2 COPY MOVE 1 1 -0.5 copied\n3 G1 2 1 -0.5\n"},
      {"cuts after a copied Z go out without Z and are counted",
       "G0 X0 Y0 Z1\nZ-1\nG1 X5 F100\nG1 Y5\n",
       "1 G0 0 0 1\n2 COPY copied\n3 G1 5 0 ? [F100] copied\n4 G1 5 5 ? copied\n"},
      {"a rapid keeps the height the machine is at", "G0 X0 Y0 Z1\nZ-1\nG0 X5\n",
       "1 G0 0 0 1\n2 COPY copied\n3 G0 5 0 ?\n"},
      {"a motion word that moves nothing is no cut", "G28\nG1 F100\n",
       "1 COPY home\n2 G1 ? ? ? [F100]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events);
  }
}

// Codes in the state the reading assumes, changes undone before the next move, and
// changes that no move of theirs would be misread by.
TEST(StrictReader, TakesProgramsWhoseMovesMeanWhatItReads) {
  struct Case {
    const char* name;
    const char* program;
    const char* events;
  };
  const Case cases[] = {
      {"G28 G91 Z0, then G90 before the next move",
       "G21 G90\nG28 G91 Z0\nG90\nG0 X0 Y0 Z5\nG1 Z-1 F100\n",
       "1 COPY\n2 COPY home copied\n3 COPY\n4 G0 0 0 5\n5 G1 0 0 -1 [F100]\n"},
      {"G90 on the motion line ends G91", "G91\nG0 G90 X0 Y0 Z5\n", "1 COPY\n2 G0 0 0 5 [G90]\n"},
      {"under G91, a motion word that moves nothing", "G0 X0 Y0 Z5\nG91\nG1 F100\nG90\nG1 X1\n",
       "1 G0 0 0 5\n2 COPY\n3 G1 0 0 5 [F100]\n4 COPY\n5 G1 1 0 5\n"},
      {"straight moves under G18, the arc back under G17",
       "G0 X0 Y0 Z0\nG18\nG1 X1 F100\nG17\nG2 X3 Y0 I1\n",
       "1 G0 0 0 0\n2 COPY\n3 G1 1 0 0 [F100]\n4 COPY\n5 G2 3 0 0 C 2 0\n"},
      {"units and work system settled at the first move, stated again after it",
       "G20\nG21 G55\nG0 X0 Y0 Z1\nG21 G55\nG1 X1 F10\n",
       "1 COPY\n2 COPY\n3 G0 0 0 1\n4 COPY\n5 G1 1 0 1 [F10]\n"},
      {"G53 leading its line is copied, as it always was", "G0 X0 Y0 Z5\nG53 G0 Z0\nG0 X1\n",
       "1 G0 0 0 5\n2 COPY copied\n3 G0 1 0 ?\n"},
      {"rapids under G93, cuts per revolution (G95)",
       "G0 X0 Y0 Z0\nG93\nG0 X1\nG94\nG95\nG1 X2 F0.1\n",
       "1 G0 0 0 0\n2 COPY\n3 G0 1 0 0\n4 COPY\n5 COPY\n6 G1 2 0 0 [F0.1]\n"},
      {"the tool table (G10 L1) and codes as assumed",
       "G10 L1 P1 Z2\nG40 G69 G94 G91.1 G17\nG0 X0 Y0 Z0\n", "1 COPY copied\n2 COPY\n3 G0 0 0 0\n"},
      {"codes in comments are not read", "G0 X0 Y0 Z0 (G91)\nG1 X1 F100 ; G18 G92\n",
       "1 G0 0 0 0\n2 G1 1 0 0 [F100]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events);
  }
}

// Browse's scan removes the blanks first, as it always has: there "G 1 X5" is a cut.
TEST(StrictReader, ScanFindsTheMotionWordOnceTheSpacesAreGone) {
  EXPECT_EQ(Read("G0 X0 Y0 Z0\nG 1 X5\n", MotionWordSpaces::kRemoved), "1 G0 0 0 0\n2 G1 5 0 0\n");
}

}  // namespace
}  // namespace orvane
