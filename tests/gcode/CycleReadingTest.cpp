// Drilling cycles in the modal reading: the levels the reader works out for each block
// as LinuxCNC's interpreter does (where the moves go is judged against rs274 in
// tests/rs274). The blocks it refuses are data: data/programs/refused/modal, the cases
// whose note starts "drilling cycle:".
#include <gtest/gtest.h>

#include <string>

#include "support/RecordingSink.h"

namespace orvane {
namespace {

// From the power-on state with a feed rate in force.
std::string Read(const std::string& program) {
  ModalState powerOn;
  powerOn.feed = 100.0;
  return testing::ReadModalEvents(program, powerOn);
}

struct Case {
  const char* name;
  const char* program;
  const char* events;
};

TEST(CycleReading, WorksOutEachBlocksLevelsAsTheController) {
  const Case cases[] = {
      {"below R the tool rises first; under G99 each hole ends at R",
       "G0 X0 Y0 Z5\nG1 Z-0.8\nG99 G81 X0 Y0 Z-1 R0.5 F50\nX20\n",
       "1 G0 0 0 5\n2 G1 0 0 -0.8\n"
       "3 CYCLE G81 0 0 rise travel 0.5 R 0.5 Z -1 clear 0.5 [F50]\n"
       // The level the cycle began at is still below R: the rise is asked again, and the
       // tool is there already.
       "4 CYCLE G81 20 0 rise travel 0.5 R 0.5 Z -1 clear 0.5\n"},
      {"without G98 or G99 the holes end at the level the cycle began, the higher one",
       "G0 X0 Y0 Z10\nG81 X5 Y5 Z-3 R2\nG99 X6\nG98 X7\n",
       "1 G0 0 0 10\n2 CYCLE G81 5 5 travel 10 R 2 Z -3 clear 10\n"
       "3 CYCLE G81 6 5 travel 10 R 2 Z -3 clear 2\n"
       // Under G98 again the tool goes up to the first level on its way across.
       "4 CYCLE G81 7 5 travel 10 R 2 Z -3 clear 10\n"},
      {"another cycle keeps the first level; a motion mode between forgets it",
       "G0 X0 Y0 Z10\nG99 G81 X5 Y5 Z-3 R2\nG98 G82 X7 Z-3 R1 P1\nG1 X8 Z4\n"
       "G99 G81 X9 Z-3 R2\nG98 X10\n",
       "1 G0 0 0 10\n2 CYCLE G81 5 5 travel 10 R 2 Z -3 clear 2\n"
       "3 CYCLE G82 7 5 travel 2 R 1 Z -3 clear 10 P 1\n4 G1 8 5 4\n"
       "5 CYCLE G81 9 5 travel 4 R 2 Z -3 clear 2\n"
       "6 CYCLE G81 10 5 travel 4 R 2 Z -3 clear 4\n"},
      {"under G91 R counts from the first level, Z from R, and X, Y step each repeat",
       "G0 X0 Y0 Z10\nG91 G98 G81 X5 Y5 Z-3 R-8 L3\nX-1 Z-1\nG90 G0 Z20\n",
       "1 G0 0 0 10\n2 CYCLE G81 0 0 step 5 5 L3 travel 10 R 2 Z -1 clear 10 inc\n"
       "3 CYCLE G81 15 15 step -1 0 travel 10 R 2 Z 1 clear 10 inc\n4 G0 14 15 20\n"},
      {"repeats at one place under G90", "G0 X0 Y0 Z10\nG98 G81 X5 Y5 Z-3 R2 L4\nG0 Z20\n",
       "1 G0 0 0 10\n2 CYCLE G81 5 5 L4 travel 10 R 2 Z -3 clear 10\n3 G0 5 5 20\n"},
      {"Z, R, P and Q stay for the same cycle; the peck clearance is in the program's units; "
       "a new cycle in inches is told in the millimetres of the first moves",
       "G21 G0 X0 Y0 Z5\nG99 G83 X1 Y2 Z-3 R1 Q1\nY3\nG20 G82 X1 Z-1 R1 P0.5\nX2\n",
       "1 G0 0 0 5 [G21]\n2 CYCLE G83 1 2 travel 5 R 1 Z -3 clear 1 Q 1 by 0.254\n"
       "3 CYCLE G83 1 3 travel 1 R 1 Z -3 clear 1 Q 1 by 0.254\n"
       "4 CYCLE G82 25.4 3 travel 25.4 R 25.4 Z -25.4 clear 25.4 P 0.5 [G20]\n"
       "5 CYCLE G82 50.8 3 travel 25.4 R 25.4 Z -25.4 clear 25.4 P 0.5\n"},
      {"no change of units in the middle of a cycle",
       "G21 G0 X0 Y0 Z5\nG99 G81 X1 Y2 Z-3 R1\nG20 X2\n",
       "1 G0 0 0 5 [G21]\n2 CYCLE G81 1 2 travel 5 R 1 Z -3 clear 1\n"
       "REFUSED 3: a change of units during a drilling cycle (end the cycle with G80 first)\n"},
      {"inch pecks", "G20 G0 X0 Y0 Z1\nG98 G73 X0.5 Y0.5 Z-0.1 R0.1 Q0.07\n",
       "1 G0 0 0 1 [G20]\n2 CYCLE G73 0.5 0.5 travel 1 R 0.1 Z -0.1 clear 1 Q 0.07 by 0.01\n"},
      {"after a cycle the tool is known at the last hole's clearance level",
       "G0 X0 Y0 Z5\nG98 G81 X1 Y2 Z-3 R1 M8\nG80\nG0 X4\nG1 X3\n",
       "1 G0 0 0 5\n2 CYCLE G81 1 2 travel 5 R 1 Z -3 clear 5 [M8]\n3 COPY\n4 G0 4 2 5\n"
       "5 G1 3 2 5\n"},
      {"a block without a hole sets words only", "G0 X0 Y0 Z5\nG81 X1 Z-1 R1\nG99 F20\nX2\n",
       "1 G0 0 0 5\n2 CYCLE G81 1 0 travel 5 R 1 Z -1 clear 5\n3 COPY\n"
       "4 CYCLE G81 2 0 travel 5 R 1 Z -1 clear 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events) << c.program;
  }
}

}  // namespace
}  // namespace orvane
