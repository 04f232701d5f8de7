// The example job's probe results, used as a machinist might by mistake, through
// orvane-cli: results that are not what this job's probing program measured are refused
// before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kExample = std::string(ORVANE_EXAMPLES_DIR) + "/lid/";

// The lid: 16 x 12 points over (0, 0) - (60, 40), scan.csv in the probing program's order.
class CliProbeResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"SETTINGS.SAV", "lid.nc", "scan.csv"}) {
      std::filesystem::copy_file(kExample + name, dir_.File(name));
    }
  }

  ProcessResult Run(std::vector<std::string> args) {
    return testing::RunProcess(testing::CliPath(), args, dir_.path());
  }

  TempDir dir_;
};

// With the defaults: read as the controller reads it, every move reported.
TEST_F(CliProbeResultsTest, TheExampleRuns) {
  ProcessResult r = Run({"run", "lid.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "30 moves compensated\n1 tool changes (the map assumes the same Z zero: where a new "
            "tool's Z zero is set again, run what follows the change with that place as Z Zero At, "
            "--zero-at X,Y) (line 3)\n"
            "surface: tilt X 0.2147, Y -0.1643 per 100, warp 0.0354\n" +
                std::string(testing::kNoRecordNote));
  EXPECT_TRUE(FileExists(dir_.File("AutoRun/lid_RUN.nc")));
}

// The same 192 points row by row instead of in the probing program's serpentine walk:
// used as they stood, they sent the cutter to Z-43.6 instead of about -0.5.
TEST_F(CliProbeResultsTest, ResultsInAnotherOrderAreRefused) {
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(dir_.File("scan.csv")));
  ASSERT_EQ(lines.size(), 192u);
  std::string rowByRow;
  for (std::size_t row = 0; row < 12; ++row) {
    for (std::size_t column = 0; column < 16; ++column) {
      const std::size_t step = column % 2 == 0 ? row : 11 - row;
      rowByRow += lines[column * 12 + step] + "\n";
    }
  }
  WriteFileBytes(dir_.File("scan.csv"), rowByRow);

  ProcessResult r = Run({"run", "lid.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err,
            "CSV File Error.\nline 2: the point X 4.0010 Y -0.0026 (with the probe offset) lies "
            "more than half a grid spacing from X 0.0000 Y 3.6364, the grid point probed at that "
            "line\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/lid_RUN.nc")));
}

// The lid's results kept for the next job, a program elsewhere on the table with the same
// point counts: its heights were extrapolated from the lid's corner without a word.
TEST_F(CliProbeResultsTest, ResultsOfAnotherJobAreRefused) {
  WriteFileBytes(dir_.File("other.nc"), "G0 X100 Y100 Z5\nG1 Z-1 F100\nG1 X160 Y140\nG0 Z5\n");
  ProcessResult r = Run({"--area", "100,100,160,140", "run", "other.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err,
            "CSV File Error.\nline 1: the point X -0.0011 Y -0.0021 (with the probe offset) lies "
            "more than half a grid spacing from X 100.0000 Y 100.0000, the grid point probed at "
            "that line\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/other_RUN.nc")));
}

}  // namespace
}  // namespace orvane
