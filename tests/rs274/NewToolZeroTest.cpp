// A new tool's Z zero through orvane-cli: the board is mapped and probed over a tilted bed,
// the tool is changed and Z zero set again with the new tool at one place, and the next
// program is run with --zero-at there. rs274 judges the output against the bed shifted so
// that its height at that place is 0, rapids included; a map imported from another tool
// follows the same way, without the job's probe offset and calibration.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliPath.h"
#include "cli/ProbeResultsFixture.h"
#include "support/PathCheck.h"
#include "support/Rs274.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

// The bed under the 40 x 30 mm board, in millimetres: tilted both ways.
double Bed(double x, double y) { return 0.3 + 0.012 * x - 0.009 * y; }
constexpr double kHighest = 0.3 + 0.012 * 40;  // at (40, 0)

constexpr const char* kBoard = "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.1 F100\nG1 X40 Y30\nG0 Z5\nM2\n";
// The second tool's cuts, inside the board: an outline with an arc.
constexpr const char* kMillimetreProgram =
    "G21 G90\nG0 Z5\nG0 X5 Y5\nG1 Z-0.2 F100\nG1 X35 Y8\nG2 X35 Y25 I0 J8.5\nG1 X5 Y25\n"
    "G0 Z5\nM2\n";
constexpr const char* kInchProgram =
    "G20 G90\nG0 Z0.2\nG0 X0.2 Y0.2\nG1 Z-0.008 F4\nG1 X1.4 Y0.3\nG2 X1.4 Y1.0 I0 J0.35\n"
    "G1 X0.2 Y1.0\nG0 Z0.2\nM2\n";

class NewToolZeroTest : public ::testing::Test {
 protected:
  ProcessResult Cli(std::vector<std::string> args) {
    return RunProcess(CliPath(), args, dir_.path());
  }

  // Map for LinuxCNC on 8 x 8 points and its log of the bed, as Orvane probes the board.
  void MapAndProbe() {
    WriteFileBytes(dir_.File("board.nc"), kBoard);
    const ProcessResult map = Cli({"--controller", "linuxcnc", "--calibration", "0", "--area",
                                   "0,0,40,30", "--points", "8,8", "map", "board.nc"});
    ASSERT_EQ(map.exitStatus, 0) << map.err;
    const std::string scan = GridScan(0, 0, 40, 30, 8, 8, Bed);
    WriteFileBytes(dir_.File("scan.csv"), scan);
    // Then the first point again, logged apart, as LinuxCNC logs the repeat.
    WriteFileBytes(dir_.File("scan-repeat.csv"), scan.substr(0, scan.find('\n') + 1));
  }

  // The bed as another tool's LinuxCNC log (6 x 4 points, serpentine, each X and Y a little
  // off its place, as a probe's encoder leaves it), imported into a job whose probe offset
  // and calibration would move and drop it if they were applied.
  void ImportFromAnotherTool() {
    WriteFileBytes(dir_.File("SETTINGS.SAV"), "XOFF=2.5\nYOFF=-1\nPCAL=1\nSVER=2\n");
    std::string log;
    for (int row = 0; row < 4; ++row) {
      for (int step = 0; step < 6; ++step) {
        const int column = row % 2 == 0 ? step : 5 - step;
        // Off by 0.01 each way in turn, so that each column and row lies where it was sent.
        const double x = 8.0 * column + ((column + row) % 2 == 0 ? -0.01 : 0.01);
        const double y = 10.0 * row + (column % 2 == 0 ? -0.01 : 0.01);
        char line[160];
        std::snprintf(line, sizeof line,
                      "%f %f %f 0.000000 0.000000 0.000000 0.000000 "
                      "0.000000 0.000000\n",
                      x, y, Bed(8.0 * column, 10.0 * row));
        log += line;
      }
    }
    WriteFileBytes(dir_.File("probe-results.txt"), log);
    const ProcessResult import = Cli({"--units", "mm", "maps", "import", "probe-results.txt"});
    ASSERT_EQ(import.exitStatus, 0) << import.err;
  }

  TempDir dir_;
};

TEST_F(NewToolZeroTest, TheOutputFollowsTheBedShiftedToZeroAtTheNewToolsPlace) {
  ORVANE_REQUIRE_RS274();
  struct Case {
    const char* name;
    bool imported;
    const char* program;
    const char* zeroAt;   // in the program's units
    double zeroX, zeroY;  // the same place in millimetres
    const char* note;
  };
  const Case cases[] = {
      {"a millimetre program", false, kMillimetreProgram, "30,10", 30, 10,
       "new Z zero at X 30.0000 Y 10.0000: the probe map's height there, 0.5700, taken off "
       "every height (rapids' included) for this run: the map shifted down by 0.5700 mm"},
      {"an inch program, its place in inches", false, kInchProgram, "0.5,1", 12.7, 25.4,
       "new Z zero at X 0.5000 Y 1.0000 inch (X 12.7000 Y 25.4000 mm on the map): the probe "
       "map's height there, 0.2238, taken off every height (rapids' included) for this run: the "
       "map shifted down by 0.2238 mm"},
      {"a map imported from another tool", true, kMillimetreProgram, "10,20", 10, 20,
       "new Z zero at X 10.0000 Y 20.0000: the probe map's height there, 0.2400, taken off "
       "every height (rapids' included) for this run: the map shifted down by 0.2400 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.File("AutoRun"));
    if (c.imported) {
      ImportFromAnotherTool();
    } else {
      MapAndProbe();
    }
    WriteFileBytes(dir_.File("second.ngc"), c.program);
    const ProcessResult run = Cli({"--zero-at", c.zeroAt, "run", "second.ngc"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find(std::string(c.note) + "\n"), std::string::npos) << run.err;

    const Rs274Result in = RunRs274(dir_.File("second.ngc"));
    const Rs274Result out = RunRs274(dir_.File("AutoRun/second_RUN.ngc"));
    ASSERT_TRUE(in.finished) << in.errors;
    ASSERT_TRUE(out.finished) << out.errors;
    const double zero = Bed(c.zeroX, c.zeroY);
    const auto shifted = [zero](double x, double y) { return Bed(x, y) - zero; };
    // scan.csv's four decimals, the arc's chords, and rs274's four decimals of an inch.
    const double tolerance = 0.003;
    const PathCheckResult check = CheckPathFollows(
        CanonicalPath(CallsInMillimetres(in.calls)), CanonicalPath(CallsInMillimetres(out.calls)),
        shifted, kHighest - zero, tolerance, false, 0.00005 * 25.4);
    EXPECT_TRUE(check.passed) << check.failure;
    // Without the shift the same output would be the unshifted bed: the check tells them apart.
    const PathCheckResult unshifted = CheckPathFollows(
        CanonicalPath(CallsInMillimetres(in.calls)), CanonicalPath(CallsInMillimetres(out.calls)),
        Bed, kHighest, tolerance, false, 0.00005 * 25.4);
    EXPECT_FALSE(unshifted.passed);
  }
}

// A place the map did not measure gives no height: refused, nothing written.
TEST_F(NewToolZeroTest, APlaceOutsideTheProbedAreaIsRefused) {
  std::filesystem::create_directories(dir_.File("AutoRun"));
  MapAndProbe();
  WriteFileBytes(dir_.File("second.ngc"), kMillimetreProgram);
  const ProcessResult run = Cli({"--zero-at", "45,10", "run", "second.ngc"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "File Creation Failed.\nthe new Z zero's place X 45.0000 Y 10.0000 lies outside the "
            "probed area X 0.0000 to 40.0000, Y 0.0000 to 30.0000, where the probe map measured "
            "nothing: give the place where the new tool touched the work, inside the probed "
            "area\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/second_RUN.ngc")));
  // At its edge it is inside.
  EXPECT_EQ(Cli({"--zero-at", "40,30", "run", "second.ngc"}).exitStatus, 0);
}

}  // namespace
}  // namespace orvane::testing
