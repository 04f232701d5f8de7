// The LinuxCNC probing program judged by LinuxCNC's own interpreter: it must run to its
// end, probe every grid point in the walk's order without going below the probing depth,
// and the lines it logs must be a scan.csv that Run takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/MapCommand.h"
#include "commands/RunCommand.h"
#include "job/JobSettings.h"
#include "preview/SegmentFile.h"
#include "probing/G38ProbeProgram.h"
#include "probing/LinuxCncProbeProgram.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"
#include "support/FakeUi.h"
#include "support/Rs274.h"
#include "support/TempDir.h"
#include "text/FileSystem.h"

namespace orvane::testing {
namespace {

constexpr double kPrinted = 0.5e-4;  // rs274 prints positions with four decimals

struct Grid {
  const char* name;
  int xPoints, yPoints;
  double xStart, yStart, xEnd, yEnd;
  double xOffset, yOffset;
  const char* unitsLine;  // the operator's program states its units here
  const char* expectedUnits;
};

TEST(LinuxCncProbeProgram, Rs274ProbesEveryPointInOrderAndLogsAScanRunTakes) {
  ORVANE_REQUIRE_RS274();
  const Grid grids[] = {
      {"4 x 4 with offsets", 4, 4, 10, 5, 40, 35, 1.5, -2, "G21", "CANON_UNITS_MM"},
      {"16 x 12, inch program", 16, 12, -2.5, 0.25, 4.0, 3.5, -0.75, 0.5, "G20",
       "CANON_UNITS_INCHES"},
      {"200 x 200 with offsets", 200, 200, -80, -60, 120.5, 90.25, 32, -21.5, "G21",
       "CANON_UNITS_MM"},
  };
  for (const Grid& grid : grids) {
    SCOPED_TRACE(grid.name);
    TempDir dir;
    JobSettings job = MakeStartJob(dir.path());
    job.controller = ProbeController::kLinuxCnc;
    job.xPoints = grid.xPoints;
    job.yPoints = grid.yPoints;
    job.xStart = grid.xStart;
    job.yStart = grid.yStart;
    job.xEnd = grid.xEnd;
    job.yEnd = grid.yEnd;
    job.xOffset = grid.xOffset;
    job.yOffset = grid.yOffset;
    // The sizes are set for the program: in its units.
    job.sizesUnits = std::string_view(grid.unitsLine) == "G20" ? LengthUnits::kInches
                                                               : LengthUnits::kMillimetres;
    const Point3 low{grid.xStart, grid.yStart, -1};
    const Point3 high{grid.xEnd, grid.yEnd, 0};
    const ProgramExtent extent{low, high, low, high, -1.0, true};
    job.probeCalibration = 0;
    job.probeDepth = 2.75;
    job.probeFeed = 40;
    job.autoRun = false;
    const std::string input = dir.File("lid.ngc");
    WriteFileBytes(input, std::string("(lid)\n") + grid.unitsLine + " G90\nG0 X" +
                              std::to_string(grid.xStart) + " Y" + std::to_string(grid.yStart) +
                              "\nG1 Z-0.1 F10\nG1 X" + std::to_string(grid.xEnd) + " Y" +
                              std::to_string(grid.yEnd) + "\nM2\n");
    FakeUi ui;
    ui.pathText = input;
    ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    ASSERT_TRUE(ui.messages.empty());

    const Rs274Result result = RunRs274(dir.File("lid_MAP.ngc"), 120);
    ASSERT_TRUE(result.finished) << result.errors;

    const std::vector<CanonCall> units = CallsNamed(result.calls, "USE_LENGTH_UNITS");
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back().argumentText, grid.expectedUnits);

    // Probe k at walk point k; no move of any kind below the probing limit.
    const double limit = ProbeLimitHeight(job);
    const std::vector<CanonCall> probes = CallsNamed(result.calls, "STRAIGHT_PROBE");
    const std::int64_t count = std::int64_t{grid.xPoints} * grid.yPoints;
    ASSERT_EQ(static_cast<std::int64_t>(probes.size()), count);
    for (std::int64_t k = 0; k < count; ++k) {
      const WalkPoint point = ProbeWalkPoint(job, k);
      const CanonCall& probe = probes[static_cast<std::size_t>(k)];
      ASSERT_NEAR(probe.numbers[0], point.x, kPrinted) << "probe " << k;
      ASSERT_NEAR(probe.numbers[1], point.y, kPrinted) << "probe " << k;
      ASSERT_NEAR(probe.numbers[2], limit, kPrinted) << "probe " << k;
    }
    for (const CanonCall& call : result.calls) {
      if (call.name != "STRAIGHT_TRAVERSE" && call.name != "STRAIGHT_FEED" &&
          call.name != "STRAIGHT_PROBE") {
        continue;
      }
      ASSERT_GE(call.numbers[2], limit - kPrinted) << call.name << " " << call.argumentText;
    }

    // The log goes to scan.csv in the program folder, one line per probe.
    const std::vector<CanonCall> opened = CallsNamed(result.calls, "LOGOPEN");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].argumentText, "\"" + dir.File("scan.csv") + "\"");
    EXPECT_EQ(CallsNamed(result.calls, "LOGCLOSE").size(), 1U);
    const std::vector<CanonCall> logged = CallsNamed(result.calls, "LOG");
    ASSERT_EQ(static_cast<std::int64_t>(logged.size()), count);
    std::string scan;
    for (const CanonCall& log : logged) {
      ASSERT_GE(log.argumentText.size(), 2U);
      scan += log.argumentText.substr(1, log.argumentText.size() - 2) + "\n";
    }
    WriteFileBytes(dir.File("scan.csv"), scan);

    // Run takes it: every grid point back where the grid puts it, at the tripped height.
    SegmentWriter segments;
    const CommandOutcome outcome = ui.Show(RunCommand(job, extent, ui.pathText, ui, segments));
    ASSERT_TRUE(outcome.succeeded);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
    ASSERT_NE(outcome.surface, nullptr);
    const double sx = (grid.xEnd - grid.xStart) / (grid.xPoints - 1);
    const double sy = (grid.yEnd - grid.yStart) / (grid.yPoints - 1);
    for (int i = 0; i < grid.xPoints; ++i) {
      for (int j = 0; j < grid.yPoints; ++j) {
        const Point3& p = outcome.surface->grid.at(i, j);
        ASSERT_NEAR(p.x, grid.xStart + i * sx, 1e-4) << i << ", " << j;
        ASSERT_NEAR(p.y, grid.yStart + j * sy, 1e-4) << i << ", " << j;
        ASSERT_NEAR(p.z, limit, 1e-6) << i << ", " << j;
      }
    }
  }
}

// The longest LOGOPEN line Map writes is the longest LinuxCNC reads: one character more and
// the interpreter stops with "Command too long".
TEST(LinuxCncProbeProgram, Rs274ReadsTheLongestLogCommandMapWritesAndNoLonger) {
  ORVANE_REQUIRE_RS274();
  TempDir dir;
  JobSettings job = MakeStartJob(dir.path());
  job.xEnd = 30;
  job.yEnd = 20;
  job.probeCalibration = 0;
  G38ProbeSetup setup;
  setup.unitsReason = "as chosen";
  const std::size_t fixed = std::string_view("(LOGOPEN,)").size() + kTextLineEnd.size();
  for (const std::size_t over : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(over);
    setup.logPath = "/" + std::string(kLinuxCncLineLimit - fixed - 1 + over, 'a');
    EXPECT_EQ(LogPathProblem(setup.logPath).empty(), over == 0);
    const std::string program = dir.File("probe.ngc");
    WriteFileBytes(program, FormatLinuxCncProbeProgram(job, setup));
    const Rs274Result result = RunRs274(program);
    EXPECT_EQ(result.finished, over == 0) << result.errors;
    if (over > 0) {
      EXPECT_NE(result.errors.find("Command too long"), std::string::npos) << result.errors;
    }
  }
}

}  // namespace
}  // namespace orvane::testing
