// orvane-cli run on programs in LinuxCNC's language: the program written as it ran, every
// value worked out as LinuxCNC works it out, a note under the marker saying so, and the
// report counting the lines. Programs refused where their run stops are in
// data/programs/refused/language (CliRefusedProgramsTest.cpp); whole programs judged by
// rs274 in data/programs/good.
#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"

namespace orvane {
namespace {

using testing::ProcessResult;

class CliLanguageTest : public testing::ProgramFixture {
 protected:
  // The output's first lines for a program that ran the language: the marker naming the
  // map, then the note that the program is written as it ran.
  std::string RanMarkers() const {
    return "(ORVANE MODAL COMPENSATED OVER " + dir_.File("scan.csv") +
           ")\n"
           "(LINUXCNC PARAMETERS, EXPRESSIONS AND O-WORDS RUN BY ORVANE: EACH LINE AS IT RAN, "
           "VALUES WORKED OUT, ASSIGNMENTS AND O-WORDS AS COMMENTS)\n";
  }
};

TEST_F(CliLanguageTest, WritesTheProgramAsItRanWithLinuxCncsValues) {
  // What rs274 gives: an unset #3000 reads 0, EQ compares within a tolerance, SIN takes
  // degrees, MOD takes the sign of its divisor, ROUND rounds halves away from zero.
  const std::string program =
      "G21 G90\n"
      "#<depth> = -1 (cut depth)\n"
      "G0 X[#3000] Y0 Z5\n"
      "G1 Z#<depth> F[100 * SIN[30]]\n"
      "o1 if [0.00005 EQ 0]\n"
      "  G1 X[ROUND[-2.5] + 10]\n"
      "o1 else\n"
      "  G1 X1\n"
      "o1 endif\n"
      "G1 Y[-7 MOD 3] ; to Y 2 (the divisor's sign)\n"
      "G4 P[SIN[30]]\n"
      "G0 Z5\n"
      "M2\n";
  const ProcessResult r = RunProgram(program, {"--area", "0,0,20,10", "--yes", "run"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(Output(), RanMarkers() +
                          "G21 G90\n"
                          "(#<depth> = -1) (cut depth)\n"
                          "G0 X0.000000 Y0.000000 Z5.250000\n"
                          "G1 X0.000000 Y0.000000 Z-0.750000 F50\n"
                          "(o1 if [0.00005 EQ 0])\n"
                          "G1 X7.000000 Y0.000000 Z-0.750000\n"
                          "(o1 else)\n"
                          "(o1 endif)\n"
                          "G1 X7.000000 Y2.000000 Z-0.750000 ; to Y 2 (the divisor's sign)\n"
                          "G4 P0.5\n"
                          "G0 X7.000000 Y2.000000 Z5.250000\n"
                          "M2\n");
  EXPECT_NE(r.err.find("9 lines of LinuxCNC's language written as they ran (values worked out, "
                       "assignments and O-words as comments) (lines 2, 3, 4, 5, 6, ...)\n"),
            std::string::npos)
      << r.err;
}

// Worked out exactly, [100 / 3] is 33.333333333333336: three such words make a line
// longer than grbl takes. Written out, they have the six decimals of every number written.
TEST_F(CliLanguageTest, WritesTheNumbersItWorkedOutWithSixDecimalsAtMost) {
  const std::string program =
      "G21 G90\n"
      "#1 = [1 / 3]\n"
      "G0 X1 Y1 Z5\n"
      "G1 Z[-#1] F[100 / 3] S[10000 / 3] M3\n"
      "G53 G0 Z[#1 - 1]\n"
      "G0 Z5\n"
      "G4 P[#1] (wait #1 s)\n"
      "M2\n";
  const ProcessResult r = RunProgram(program, {"--area", "0,0,20,10", "--yes", "run"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(Output(), RanMarkers() +
                          "G21 G90\n"
                          "(#1 = [1 / 3])\n"
                          "G0 X1.000000 Y1.000000 Z5.250000\n"
                          "G1 X1.000000 Y1.000000 Z-0.083333 F33.333333 S3333.333333 M3\n"
                          "G53 G0 Z-0.666667\n"
                          "G0 X1.000000 Y1.000000 Z5.250000\n"
                          "G4 P0.333333 (wait #1 s)\n"
                          "M2\n");
}

TEST_F(CliLanguageTest, AProgramWithoutTheLanguageHasNoNote) {
  const ProcessResult r = RunProgram("G21\nG0 X1 Y1 Z5 (#1 is no parameter here)\nM2\n",
                                     {"--area", "0,0,20,10", "--yes", "run"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(Output(), "(ORVANE MODAL COMPENSATED OVER " + dir_.File("scan.csv") +
                          ")\n"
                          "G21\n"
                          "G0 X1.000000 Y1.000000 Z5.250000 (#1 is no parameter here)\n"
                          "M2\n");
  EXPECT_EQ(r.err.find("LinuxCNC's language"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orvane
