// Run's doubts about scan.csv through orvane-cli: refused with the numbers, answered only
// by --accept-scan (never by --yes), and nothing written until they are answered.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::FlatScan;
using testing::GridScan;
using testing::ProcessResult;
using testing::TempDir;
using testing::WriteFileBytes;

// A profile over the whole probe area, 0..20 by 0..10, in millimetres.
constexpr const char* kProgram = "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\nG1 X20 Y10\nG0 Z5\nM30\n";
constexpr const char* kArea = "0,0,20,10";

bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }

class CliScanChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(dir_.File("part.nc"), kProgram); }

  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--area", kArea});
    return testing::RunProcess(testing::CliPath(), args, dir_.path());
  }

  TempDir dir_;
};

TEST_F(CliScanChecksTest, DoubtfulResultsAreRefusedUntilAccepted) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> found;  // each in the refusal
  };
  // As the message names it: with the platform's separator.
  const std::string mapProgram = dir_.File("AutoRun") + kPathSeparator + "part_MAP.nc";
  const std::string scan = dir_.File("scan.csv");
  const Case cases[] = {
      {"a chip under the probe: one point 0.8 above a tilted bed",
       [this] {
         WriteFileBytes(dir_.File("scan.csv"), GridScan(0, 0, 20, 10, 4, 4, [](double x, double y) {
                          const bool chip = Near(x, 20 / 3.0) && Near(y, 20 / 3.0);
                          return 1.25 + 0.01 * x + (chip ? 0.8 : 0.0);
                        }));
       },
       {"1 suspect point (off a smooth fit of their neighbours by more than 5 times the typical "
        "departure ",
        " and more than 0.0500 mm): column 2 row 3 X 6.6667 Y 6.6667 Z 1.1167 (0.8000 above)"}},
      {"G38.2 results, near 0, read with the probe cycle's calibration 1",
       [this] {
         WriteFileBytes(dir_.File("scan.csv"), GridScan(0, 0, 20, 10, 4, 4, [](double x, double) {
                          return 0.02 + 0.001 * x;
                        }));
       },
       {"the median probed Z is 0.0333 as probed, but -0.9667 once the calibration 1.0000 is "
        "taken off"}},
      {"results older than the probing program",
       [this] {
         ASSERT_EQ(Run({"map", "part.nc"}).exitStatus, 0);
         WriteFileBytes(dir_.File("scan.csv"), FlatScan());
         const auto mapped = std::filesystem::last_write_time(dir_.File("AutoRun/part_MAP.nc"));
         std::filesystem::last_write_time(dir_.File("scan.csv"), mapped - std::chrono::hours(1));
       },
       {scan + " is older than " + mapProgram +
        ", the probing program it should answer: it may belong to another job"}},
      // The first point probed again at the end of a G38.2 program: beyond what a probe
      // repeats, or not there at all.
      {"grbl: the first point's repeat 0.03 above its first touch",
       [this] {
         ASSERT_EQ(Run({"--controller", "grbl", "--calibration", "0", "map", "part.nc"}).exitStatus,
                   0);
         WriteFileBytes(dir_.File("scan.csv"), FlatScan());
         // As the log import records them.
         WriteFileBytes(dir_.File("scan.rec"), testing::ReadFileBytes(dir_.File("scan.rec")) +
                                                   "first-touch=0.0000,0.0000,1.2500\n"
                                                   "repeat-touch=0.0000,0.0000,1.2800\n");
       },
       {"the first point probed again at the end reads Z 1.2800, its first touch Z 1.2500: "
        "0.0300 mm apart (the probe should repeat within 0.0200): the machine, the probe or the "
        "work moved or drifted while the grid was probed"}},
      {"LinuxCNC: the repeat 0.03 below",
       [this] {
         ASSERT_EQ(
             Run({"--controller", "linuxcnc", "--calibration", "0", "map", "part.nc"}).exitStatus,
             0);
         WriteFileBytes(dir_.File("scan.csv"), FlatScan());
         WriteFileBytes(dir_.File("scan-repeat.csv"), "0.0000,0.0000,1.2200\n");
       },
       {"reads Z 1.2200, its first touch Z 1.2500: 0.0300 mm apart"}},
      {"LinuxCNC: no repeat logged",
       [this] {
         ASSERT_EQ(
             Run({"--controller", "linuxcnc", "--calibration", "0", "map", "part.nc"}).exitStatus,
             0);
         std::filesystem::remove(dir_.File("scan-repeat.csv"));
         WriteFileBytes(dir_.File("scan.csv"), FlatScan());
       },
       {"the probing program probes its first point again at the end, but " +
        dir_.File("scan-repeat.csv") +
        ": No such file or directory: nothing shows that the probe repeated"}},
      {"LinuxCNC: the repeat of an earlier run",
       [this] {
         ASSERT_EQ(
             Run({"--controller", "linuxcnc", "--calibration", "0", "map", "part.nc"}).exitStatus,
             0);
         WriteFileBytes(dir_.File("scan-repeat.csv"), "0.0000,0.0000,1.2500\n");
         WriteFileBytes(dir_.File("scan.csv"), FlatScan());
         const auto logged = std::filesystem::last_write_time(dir_.File("scan.csv"));
         std::filesystem::last_write_time(dir_.File("scan-repeat.csv"),
                                          logged - std::chrono::hours(1));
       },
       {dir_.File("scan-repeat.csv") + " is older than " + scan + ": it is an earlier run's"}},
  };
  const std::string written = dir_.File("AutoRun/part_RUN.nc");
  const std::string probePoints = dir_.File("DRAWMD.TMP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.File("AutoRun"));
    std::filesystem::remove(probePoints);
    c.prepare();

    // --yes answers the area questions only.
    const ProcessResult refused = Run({"--yes", "run", "part.nc"});
    EXPECT_NE(refused.exitStatus, 0);
    EXPECT_NE(refused.err.find("CSV File Error.\n"), std::string::npos) << refused.err;
    for (const std::string& text : c.found) {
      EXPECT_NE(refused.err.find(text), std::string::npos) << refused.err;
    }
    EXPECT_NE(refused.err.find("--accept-scan"), std::string::npos) << refused.err;
    EXPECT_FALSE(FileExists(written));
    EXPECT_FALSE(FileExists(probePoints));

    const ProcessResult accepted = Run({"--accept-scan", "run", "part.nc"});
    EXPECT_EQ(accepted.exitStatus, 0) << accepted.err;
    EXPECT_TRUE(FileExists(written));
  }
}

// LinuxCNC's repeat of the first point within what the probe repeats: said, not asked.
TEST_F(CliScanChecksTest, ARepeatWithinToleranceIsReportedWithoutAsking) {
  ASSERT_EQ(Run({"--controller", "linuxcnc", "--calibration", "0", "map", "part.nc"}).exitStatus,
            0);
  WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  WriteFileBytes(dir_.File("scan-repeat.csv"), "0.0000,0.0000,1.2680\n");
  const ProcessResult r = Run({"run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("the first point probed again at the end reads Z 1.2680, its first touch "
                       "Z 1.2500: 0.0180 mm apart (the probe should repeat within 0.0200)\n"),
            std::string::npos)
      << r.err;
}

// A flat bed and a tilted one, probed with the cycle's calibration: no doubt, no question.
TEST_F(CliScanChecksTest, FlatAndTiltedResultsRunWithoutAsking) {
  const std::function<double(double, double)> surfaces[] = {
      [](double, double) { return 1.25; },
      [](double x, double y) { return 1.1 + 0.02 * x - 0.015 * y; },
  };
  for (const auto& height : surfaces) {
    WriteFileBytes(dir_.File("scan.csv"), GridScan(0, 0, 20, 10, 4, 4, height));
    const ProcessResult r = Run({"run", "part.nc"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err.find("--accept-scan"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace orvane
