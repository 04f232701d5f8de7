// Programs that the reading once got wrong, run through orvane-cli as a machinist would:
// each output must be what the program asks for, and every move the reading cannot
// follow is copied, counted and named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "preview/SegmentFile.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::GridScan;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFileBytes;

// Every probe reports 1.25: with the calibration of 1, the surface lies at 0.25.
double Probed(double /*x*/, double /*y*/) { return 1.25; }

class CliReadingTest : public ::testing::Test {
 protected:
  // Writes `program` and the results of a 4 x 4 grid over `area`, then runs `command`
  // with outputs in the program folder.
  ProcessResult Run(const std::string& command, const std::string& program, const char* area,
                    double xStart, double yStart, double xEnd, double yEnd) {
    WriteFileBytes(dir_.File("part.nc"), program);
    WriteFileBytes(dir_.File("scan.csv"), GridScan(xStart, yStart, xEnd, yEnd, 4, 4, Probed));
    return testing::RunProcess(
        testing::CliPath(),
        testing::WithOriginalReading({"--no-autorun", "--yes", "--area", area, command, "part.nc"}),
        dir_.path());
  }

  std::vector<std::string> Output() const {
    return SplitLines(ReadFileBytes(dir_.File("part_RUN.nc")));
  }

  SegmentData Drawing(std::string_view name) const {
    SegmentData data;
    EXPECT_TRUE(LoadSegmentFile(dir_.File(name), data));
    return data;
  }

  TempDir dir_;
};

// "X0 Y0 I-5 J0" continues the G2 before it back to the start. The reading copies it, and
// the next "G1 X0 Y10" used to be cut into pieces from (10, 0), where the machine no
// longer is: its first piece was a 10 mm cut along X at depth.
TEST_F(CliReadingTest, NineLineProgramWithAModalArc) {
  const std::string program =
      "(NINE LINES)\n"
      "G21 G90\n"
      "G0 X0 Y0 Z5\n"
      "G1 Z-1 F100\n"
      "G2 X10 Y0 I5 J0\n"
      "X0 Y0 I-5 J0\n"
      "G1 X0 Y10\n"
      "G0 Z5\n"
      "M30\n";
  ProcessResult r = Run("run", program, "0,0,10,10", 0, 0, 10, 10);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The scan offers the modal reading for the same line before Run copies it.
  EXPECT_EQ(r.err,
            "note: This program has 1 moves that the strict reading leaves uncompensated (first "
            "at line 6). Read it as modal G-code with --modal.\n"
            "warning: 1 moves copied without compensation (first at line 6)\n"
            "5 moves compensated\n1 moves copied without compensation (line 6)\n"
            "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                std::string(testing::kNoRecordNote));

  const std::vector<std::string> lines = Output();
  auto copied = std::find(lines.begin(), lines.end(), "X0 Y0 I-5 J0");
  ASSERT_NE(copied, lines.end());
  ASSERT_EQ(lines.end() - copied, 4);
  EXPECT_EQ(copied[1], "G1 X0.000000 Y10.000000 Z-0.750000");
  EXPECT_EQ(copied[2], "G0 X0.000000 Y10.000000 Z5.250000");

  // Neither preview draws a piece from (10, 0) towards (0, 10).
  for (const SegmentRecord& s : Drawing(kModifiedSegmentFile).records) {
    ASSERT_FALSE(s.x1 == 10 && s.y1 == 0) << s.x2 << " " << s.y2;
  }
  for (const SegmentRecord& s : Drawing(kOriginalSegmentFile).records) {
    ASSERT_FALSE(s.y1 == 10 && s.x2 == 10 && s.y2 == 0);
  }
}

// Read as Z0, "Z#2" sent the cut to the surface at Z0 instead of the depth in #2.
TEST_F(CliReadingTest, ParameterIsCopiedAsWritten) {
  const std::string program = "G0 X0 Y0 Z5\nG1 Z#2 F100\nG1 X10 Y10\nG0 Z5\n";
  ProcessResult r = Run("run", program, "0,0,10,10", 0, 0, 10, 10);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The cut after it, at the depth only the controller knows, is counted too.
  EXPECT_EQ(r.err,
            "warning: 2 moves copied without compensation (first at line 2)\n"
            "2 moves compensated\n2 moves copied without compensation (lines 2, 3)\n"
            "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                std::string(testing::kNoRecordNote));
  EXPECT_EQ(Output(), (std::vector<std::string>{
                          "G0 X0.000000 Y0.000000 Z5.250000",
                          "G1Z#2F100",
                          // Z is unknown: one piece, without a Z of our own.
                          "G1 X10.000000 Y10.000000",
                          "G0 X10.000000 Y10.000000 Z5.250000",
                      }));
}

// dxf2gcode_stretching_cat_arcs.ngc, line 203: an arc 0.001 long about a centre 4.7 m
// away was divided as a full turn, a 4.7 m circle at cutting depth.
TEST_F(CliReadingTest, TinyArcFarFromItsCentre) {
  const std::string program =
      "G0 X14.394 Y90.853 Z1\n"
      "G1 Z-1 F100\n"
      "G2 X14.395 Y90.853 I2179.845 J-4132.814\n"
      "G0 Z1\n";
  ProcessResult scan = Run("scan", program, "14,90,15,91", 14, 90, 15, 91);
  ASSERT_EQ(scan.exitStatus, 0) << scan.err;
  EXPECT_EQ(scan.out, "X 14.3940 14.3950 Y 90.8530 90.8530 Z -1.0000 1.0000\n");

  ProcessResult run = Run("run", program, "14,90,15,91", 14, 90, 15, 91);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(Output(), (std::vector<std::string>{
                          "G0 X14.394000 Y90.853000 Z1.250000",
                          "G1 X14.394000 Y90.853000 Z-0.750000 F100",
                          "G1 X14.395000 Y90.853000 Z-0.750000",
                          "G0 X14.395000 Y90.853000 Z1.250000",
                      }));
}

}  // namespace
}  // namespace orvane
