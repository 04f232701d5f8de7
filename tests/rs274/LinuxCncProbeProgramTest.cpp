// The LinuxCNC probing program judged by LinuxCNC's own interpreter: it must run to its
// end, probe every grid point in the walk's order without going below the probing depth,
// and the lines it logs must be a scan.csv that Run takes; the program Run then writes,
// read by the same interpreter, must cut at the depth asked over the surface probed. At
// grids of any size: 2 x 2, odd counts (whose walk ends at the top of the last column),
// one side long and the other short.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "support/SerpentineCheck.h"
#include "support/TempDir.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane::testing {
namespace {

constexpr double kPrinted = 0.5e-4;  // rs274 prints positions with four decimals
constexpr double kDepth = -0.1;      // the operator's program cuts there
// The heights logged (four decimals), the output's and rs274's rounding: how far a cut's
// Z may lie from the depth over the surface.
constexpr double kCutTolerance = 2e-4;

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
      {"2 x 2", 2, 2, 0, 0, 30, 20, 0, 0, "G21", "CANON_UNITS_MM"},
      {"3 x 7 with offsets", 3, 7, -5, 2, 25, 44, 1.25, -0.5, "G21", "CANON_UNITS_MM"},
      {"7 x 3, inch program", 7, 3, 0.5, -1, 6.5, 2, 0.2, 0.1, "G20", "CANON_UNITS_INCHES"},
      {"5 x 200", 5, 200, 0, 0, 40, 300, 0, 0, "G21", "CANON_UNITS_MM"},
      {"199 x 2", 199, 2, -100, 10, 100, 12.5, -3, 4, "G21", "CANON_UNITS_MM"},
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
    const bool inches = std::string_view(grid.unitsLine) == "G20";
    job.sizesUnits = inches ? LengthUnits::kInches : LengthUnits::kMillimetres;
    job.seekFeed = DefaultSizesFor(*job.sizesUnits.get()).seekFeed;
    job.latchDistance = DefaultSizesFor(*job.sizesUnits.get()).latch;
    const Point3 low{grid.xStart, grid.yStart, -1};
    const Point3 high{grid.xEnd, grid.yEnd, 0};
    const ProgramExtent extent{low, high, low, high, -1.0, true};
    job.probeCalibration = 0;
    job.probeDepth = 2.75;
    job.probeFeed = 40;
    job.autoRun = false;
    const std::string input = dir.File("lid.ngc");
    // Corner to corner both ways, and along the far edge: through cells of every column.
    auto at = [](double x, double y) { return "X" + FormatFixed(x, 4) + " Y" + FormatFixed(y, 4); };
    WriteFileBytes(input, std::string("(lid)\n") + grid.unitsLine + " G90\nG0 " +
                              at(grid.xStart, grid.yStart) + "\nG1 Z" + FormatFixed(kDepth, 4) +
                              " F10\nG1 " + at(grid.xEnd, grid.yEnd) + "\nG1 " +
                              at(grid.xStart, grid.yEnd) + "\nG1 " + at(grid.xEnd, grid.yStart) +
                              "\nM2\n");
    FakeUi ui;
    ui.pathText = input;
    ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    ASSERT_TRUE(ui.messages.empty());

    const Rs274Result result = RunRs274(dir.File("lid_MAP.ngc"), 120);
    ASSERT_TRUE(result.finished) << result.errors;

    const std::vector<CanonCall> units = CallsNamed(result.calls, "USE_LENGTH_UNITS");
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.back().argumentText, grid.expectedUnits);

    // At walk point k, a seek at the seek feed, then a slow touch at the probe feed, both
    // down to the probing limit; then walk point 0 again the same way. Each probe's feed
    // is the last one set before it.
    const double limit = ProbeLimitHeight(job);
    const double approach = ApproachHeight(job);
    const std::int64_t count = std::int64_t{grid.xPoints} * grid.yPoints;
    std::vector<CanonCall> probes;
    std::vector<double> probeFeeds;
    double feedSet = 0;
    for (const CanonCall& call : result.calls) {
      if (call.name == "SET_FEED_RATE") feedSet = call.numbers[0];
      if (call.name != "STRAIGHT_PROBE") continue;
      probes.push_back(call);
      probeFeeds.push_back(feedSet);
    }
    ASSERT_EQ(static_cast<std::int64_t>(probes.size()), 2 * (count + 1));
    std::vector<ProbedAt> probedAt;
    for (std::int64_t k = 0; k <= count; ++k) {
      const WalkPoint point = ProbeWalk(job).Point(k < count ? k : 0);
      for (const std::size_t touch : {std::size_t{0}, std::size_t{1}}) {
        const std::size_t n = 2 * static_cast<std::size_t>(k) + touch;
        const CanonCall& probe = probes[n];
        ASSERT_NEAR(probe.numbers[0], point.x, kPrinted) << "point " << k << ", touch " << touch;
        ASSERT_NEAR(probe.numbers[1], point.y, kPrinted) << "point " << k << ", touch " << touch;
        ASSERT_NEAR(probe.numbers[2], limit, kPrinted) << "point " << k << ", touch " << touch;
        ASSERT_EQ(probeFeeds[n], touch == 0 ? job.seekFeed : job.probeFeed)
            << "point " << k << ", touch " << touch;
      }
      if (k < count) probedAt.push_back({probes[2 * k].numbers[0], probes[2 * k].numbers[1]});
    }
    ASSERT_EQ(SerpentineFault(job, probedAt, kPrinted), "");
    // No move of any kind below the probing limit; across only at the approach height.
    Point3 from{0, 0, 0};  // where rs274 starts
    for (const CanonCall& call : result.calls) {
      if (call.name != "STRAIGHT_TRAVERSE" && call.name != "STRAIGHT_FEED" &&
          call.name != "STRAIGHT_PROBE") {
        continue;
      }
      const Point3 to{call.numbers[0], call.numbers[1], call.numbers[2]};
      ASSERT_GE(to.z, limit - kPrinted) << call.name << " " << call.argumentText;
      if (std::abs(to.x - from.x) > kPrinted || std::abs(to.y - from.y) > kPrinted) {
        ASSERT_NE(call.name, "STRAIGHT_PROBE") << call.argumentText;
        ASSERT_NEAR(from.z, approach, kPrinted) << call.name << " " << call.argumentText;
        ASSERT_NEAR(to.z, approach, kPrinted) << call.name << " " << call.argumentText;
      }
      from = to;
    }

    // The log goes to scan.csv in the program folder, one line per probe. Its heights are
    // those of a tilted bed, as a machine would log them: the height under the probe.
    auto bed = [&grid](double x, double y) {
      return 0.05 + 0.1 * (x - grid.xStart) / (grid.xEnd - grid.xStart) -
             0.07 * (y - grid.yStart) / (grid.yEnd - grid.yStart);
    };
    // One line a point into scan.csv, after each slow touch; the first point's line again
    // into scan-repeat.csv, never into scan.csv.
    const double drift = inches ? 0.0002 : 0.005;
    std::vector<std::string> logFiles;
    std::vector<std::string> logs;
    for (const CanonCall& call : result.calls) {
      if (call.name == "LOGOPEN") logFiles.push_back(call.argumentText);
      if (call.name == "LOG") logs.push_back(std::to_string(logFiles.size()) + call.argumentText);
    }
    EXPECT_EQ(logFiles, (std::vector<std::string>{"\"" + dir.File("scan.csv") + "\"",
                                                  "\"" + dir.File("scan-repeat.csv") + "\""}));
    EXPECT_EQ(CallsNamed(result.calls, "LOGCLOSE").size(), 2U);
    ASSERT_EQ(static_cast<std::int64_t>(logs.size()), count + 1);
    std::string scan;
    for (std::int64_t k = 0; k <= count; ++k) {
      const std::string& log = logs[static_cast<std::size_t>(k)];
      ASSERT_EQ(log[0], k < count ? '1' : '2') << log;
      ASSERT_GE(log.size(), 3U);
      const std::string text = log.substr(2, log.size() - 3);
      double x = 0, y = 0, z = 0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf,%lf", &x, &y, &z), 3) << text;
      ASSERT_NEAR(z, limit, kPrinted);  // rs274's probe trips at the limit
      const std::string line = FormatFixed(x, 6) + "," + FormatFixed(y, 6) + "," +
                               FormatFixed(bed(x + job.xOffset, y + job.yOffset), 4) + "\n";
      if (k < count) {
        scan += line;
      } else {
        ASSERT_EQ(line, scan.substr(0, scan.find('\n') + 1));  // the first point again
        // Drifted a little while the grid was probed: within what the probe repeats.
        WriteFileBytes(dir.File("scan-repeat.csv"),
                       line.substr(0, line.rfind(',') + 1) +
                           FormatFixed(bed(x + job.xOffset, y + job.yOffset) + drift, 4) + "\n");
      }
    }
    WriteFileBytes(dir.File("scan.csv"), scan);
    std::filesystem::last_write_time(
        dir.File("scan-repeat.csv"),
        std::filesystem::last_write_time(dir.File("scan.csv")) + std::chrono::seconds(1));

    // Run takes it: every grid point back where the grid puts it, at the tripped height.
    SegmentWriter segments;
    const CommandOutcome outcome = ui.Show(RunCommand(job, extent, ui.pathText, ui, segments));
    ASSERT_TRUE(outcome.succeeded);
    ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_NE(outcome.report.find("the first point probed again at the end reads Z "),
              std::string::npos)
        << outcome.report;
    EXPECT_NE(outcome.report.find(": " + FormatFixed(drift, 4) + " "), std::string::npos)
        << outcome.report;
    ASSERT_NE(outcome.surface, nullptr);
    const double sx = (grid.xEnd - grid.xStart) / (grid.xPoints - 1);
    const double sy = (grid.yEnd - grid.yStart) / (grid.yPoints - 1);
    for (int i = 0; i < grid.xPoints; ++i) {
      for (int j = 0; j < grid.yPoints; ++j) {
        const Point3& p = outcome.surface->grid.at(i, j);
        ASSERT_NEAR(p.x, grid.xStart + i * sx, 1e-4) << i << ", " << j;
        ASSERT_NEAR(p.y, grid.yStart + j * sy, 1e-4) << i << ", " << j;
        ASSERT_NEAR(p.z, bed(p.x, p.y), kPrinted) << i << ", " << j;
      }
    }

    // Every cut of the compensated program at the depth asked, over that bed.
    const Rs274Result run = RunRs274(dir.File("lid_RUN.ngc"), 120);
    ASSERT_TRUE(run.finished) << run.errors;
    const std::vector<CanonCall> feeds = CallsNamed(run.calls, "STRAIGHT_FEED");
    ASSERT_GE(feeds.size(), 4U);
    for (const CanonCall& feed : feeds) {
      const double x = feed.numbers[0];
      const double y = feed.numbers[1];
      ASSERT_NEAR(feed.numbers[2] - bed(x, y), kDepth, kCutTolerance) << feed.argumentText;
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
  setup.repeatPath = dir.File("scan-repeat.csv");
  const std::size_t fixed = std::string_view("(LOGOPEN,)").size() + kTextLineEnd.size();
  for (const std::size_t over : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(over);
    setup.logPath = "/" + std::string(kLinuxCncLineLimit - fixed - 1 + over, 'a');
    EXPECT_EQ(LogPathProblem(setup.logPath).empty(), over == 0);
    const std::string program = dir.File("probe.ngc");
    WriteFileBytes(program, FormatLinuxCncProbeProgram(job, ProbeWalk(job), setup));
    const Rs274Result result = RunRs274(program);
    EXPECT_EQ(result.finished, over == 0) << result.errors;
    if (over > 0) {
      EXPECT_NE(result.errors.find("Command too long"), std::string::npos) << result.errors;
    }
  }
}

}  // namespace
}  // namespace orvane::testing
