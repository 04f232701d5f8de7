// orvane-cli --no-modal on programs the strict reading would misread: each is refused at
// its line with its reason, by scan, map and run alike, and nothing is written. And the
// programs it still takes that it once got wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"

namespace orvane {
namespace {

using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class CliStrictTest : public testing::ProgramFixture {
 protected:
  ProcessResult Run(const std::string& program, const char* command) {
    return RunProgram(program,
                      testing::WithOriginalReading({"--area", "0,0,20,10", "--yes", command}));
  }
};

TEST_F(CliStrictTest, RefusesTheMoveItWouldMisreadAndWritesNothing) {
  struct Case {
    const char* name;
    const char* program;
    const char* refusal;
  };
  const Case cases[] = {
      // Read as absolute, the G91 section went out as thousands of lines that rs274 ended
      // at X-30000 Y70010, with exit status 0.
      {"G91 on a line of its own",
       "G21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG91\nG1 X20\nG1 Y20\nG90\nG0 Z5\nM30\n",
       "orvane-cli: LINE 5: G1 under G91 (set at line 4): the strict reading reads every move as "
       "absolute; read this program with the modal reading\n"},
      {"an arc in the XZ plane", "G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG18\nG2 X10 Z-1 I5 K0\nM30\n",
       "orvane-cli: LINE 5: G2 under G18 (set at line 4): the strict reading reads every arc in "
       "the XY plane (G17); read this program with the modal reading\n"},
      {"a move in machine coordinates", "G21\nG0 X0 Y0 Z5\nG0 G53 Z0\nG0 X10\nM30\n",
       "orvane-cli: LINE 3: G0 with G53: the strict reading reads every move in program "
       "coordinates; read this program with the modal reading\n"},
      {"a coordinate shift", "G21\nG0 X0 Y0 Z5\nG92 X5\nG1 Z-1 F100\nM30\n",
       "orvane-cli: LINE 4: G1 under G92 (set at line 3): the strict reading reads every move "
       "in the coordinates the surface was probed in; neither reading compensates a program "
       "that shifts them\n"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"scan", "map", "run"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + command);
      WriteFileBytes(dir_.File("AutoRun/part_RUN.nc"), "earlier output\n");
      const ProcessResult r = Run(c.program, command);
      EXPECT_EQ(r.exitStatus, 1);
      EXPECT_EQ(r.err, c.refusal);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Output(), "earlier output\n");
      EXPECT_FALSE(testing::FileExists(dir_.File("AutoRun/part_MAP.nc")));
    }
  }
}

// The incremental return that CAM programs end a tool with, back to G90 before the next
// move, is read as it always was: the return is copied (and reported, as it always was),
// the moves after it compensated.
TEST_F(CliStrictTest, IncrementalReturnThenG90IsFine) {
  const ProcessResult r = Run(
      "G21 G90\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG0 Z5\nG28 G91 Z0\nG90\nG0 X20 Y10\nG0 Z5\nM30\n", "run");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "warning: 1 moves copied without compensation (first at line 5)\n"
            "5 moves compensated\n1 G28/G30 moves copied unchanged (line 5)\n"
            "1 moves copied without compensation (line 5)\n"
            "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                std::string(testing::kNoRecordNote));
  EXPECT_EQ(Output(),
            "G21 G90\n"
            "G0 X0.000000 Y0.000000 Z5.250000\n"
            "G1 X0.000000 Y0.000000 Z-0.750000 F100\n"
            "G0 X0.000000 Y0.000000 Z5.250000\n"
            "G28 G91 Z0\n"
            "G90\n"
            "G0 X20.000000 Y10.000000\n"
            "G0 X20.000000 Y10.000000 Z5.250000\n"
            "M30\n");
}

// After "G0 X2" (Z unknown), the copied arc's Z used to stay unknown: the "G1 X5" after
// it went out without Z, at depth -1 on the machine, and was not counted.
TEST_F(CliStrictTest, CopiedArcEndsAtItsZAndTheCutAfterItFollowsTheSurface) {
  const std::string program =
      "G21\nG0 X0 Y10\nG0 X2\nG3 X4 Y10 I1 Z-1 F100\nG1 X4.01\nG0 Z5\nG0 X20 Y0\n";
  const ProcessResult r = Run(program, "run");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "warning: 1 moves copied without compensation (first at line 4)\n"
            "5 moves compensated\n1 moves copied without compensation (line 4)\n"
            "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                std::string(testing::kNoRecordNote));
  EXPECT_EQ(Output(),
            "G21\n"
            "G0 X0.000000 Y10.000000\n"
            "G0 X2.000000 Y10.000000\n"
            "G3X4Y10I1Z-1F100\n"
            "G1 X4.010000 Y10.000000 Z-0.750000\n"
            "G0 X4.010000 Y10.000000 Z5.250000\n"
            "G0 X20.000000 Y0.000000 Z5.250000\n");

  // Its end point is in the extent whole: Z -1, which no later move keeps.
  const ProcessResult scan = Run("G21\nG0 X2\nG3 X4 Y10 I1 Z-1 F100\nG0 Z5\n", "scan");
  ASSERT_EQ(scan.exitStatus, 0) << scan.err;
  EXPECT_EQ(scan.out, "X 2.0000 4.0000 Y 10.0000 10.0000 Z -1.0000 5.0000\n");
}

}  // namespace
}  // namespace orvane
