// The LinuxCNC program that probes suspect points again, judged by LinuxCNC's own
// interpreter: it must run to its end, probe exactly the planned points in their order
// without going below the probing depth, and log results that go back into scan.csv.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"
#include "probing/Reprobe.h"
#include "support/Rs274.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

constexpr double kPrinted = 0.5e-4;  // rs274 prints positions with four decimals

// The suspects' grids: one of even counts, and one of odd counts whose last point (the
// last column's top) is suspect, so that the last point that passed comes before it.
struct Case {
  const char* name;
  int xPoints, yPoints;
  std::vector<std::pair<int, int>> suspects;  // column, row
  std::vector<std::pair<int, int>> probed;    // in the program's order
};

TEST(ReprobeProgram, Rs274ProbesThePlannedPointsInOrderAndTheirLogMergesBack) {
  ORVANE_REQUIRE_RS274();
  const Case cases[] = {
      {"12 x 8", 12, 8, {{5, 3}, {5, 4}, {11, 7}}, {{0, 0}, {5, 4}, {5, 3}, {11, 7}, {11, 0}}},
      {"5 x 7, the last point suspect", 5, 7, {{4, 6}, {1, 0}}, {{0, 0}, {1, 0}, {4, 5}, {4, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    JobSettings job = MakeStartJob(dir.path());
    job.xPoints = c.xPoints;
    job.yPoints = c.yPoints;
    job.xStart = -20;
    job.yStart = 5;
    job.xEnd = 90;
    job.yEnd = 75.5;
    job.xOffset = 12;
    job.yOffset = -3.5;
    job.probeCalibration = 0;
    job.probeDepth = 2.75;
    job.probeFeed = 40;
    SuspectCheck check;
    for (const auto& [column, row] : c.suspects) check.suspects.push_back({{column, row, {}}, 0.8});
    const ReprobePlan plan = PlanReprobe(ProbeWalk(job), check);
    std::vector<std::pair<int, int>> planned;
    for (const WalkPoint& point : plan.points) planned.emplace_back(point.column, point.row);
    ASSERT_EQ(planned, c.probed);
    G38ProbeSetup setup;
    setup.unitsReason = "the program's G21";
    setup.logPath = dir.File("scan-reprobe.csv");
    const std::string program = dir.File("lid_REPROBE.ngc");
    WriteFileBytes(program, FormatReprobeProgram(job, setup, ProbeController::kLinuxCnc, plan));

    const Rs274Result result = RunRs274(program, 60);
    ASSERT_TRUE(result.finished) << result.errors;
    const double limit = ProbeLimitHeight(job);
    // At each point a seek at the seek feed, then the slow touch at the probe feed.
    std::vector<CanonCall> probes;
    std::vector<double> feeds;
    double feedSet = 0;
    for (const CanonCall& call : result.calls) {
      if (call.name == "SET_FEED_RATE") feedSet = call.numbers[0];
      if (call.name != "STRAIGHT_PROBE") continue;
      probes.push_back(call);
      feeds.push_back(feedSet);
    }
    ASSERT_EQ(probes.size(), 2 * plan.points.size());
    const double dx = (job.xEnd - job.xStart) / (job.xPoints - 1);
    const double dy = (job.yEnd - job.yStart) / (job.yPoints - 1);
    for (std::size_t k = 0; k < probes.size(); ++k) {
      // Over the grid point, the spindle offset from it.
      const auto [column, row] = c.probed[k / 2];
      EXPECT_NEAR(probes[k].numbers[0], job.xStart + column * dx - job.xOffset, kPrinted) << k;
      EXPECT_NEAR(probes[k].numbers[1], job.yStart + row * dy - job.yOffset, kPrinted) << k;
      EXPECT_NEAR(probes[k].numbers[2], limit, kPrinted) << "probe " << k;
      EXPECT_EQ(feeds[k], k % 2 == 0 ? job.seekFeed : job.probeFeed) << "probe " << k;
    }
    for (const CanonCall& call : result.calls) {
      if (call.name == "STRAIGHT_TRAVERSE" || call.name == "STRAIGHT_FEED" ||
          call.name == "STRAIGHT_PROBE") {
        ASSERT_GE(call.numbers[2], limit - kPrinted) << call.name << " " << call.argumentText;
      }
    }
    const std::vector<CanonCall> opened = CallsNamed(result.calls, "LOGOPEN");
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].argumentText, "\"" + dir.File("scan-reprobe.csv") + "\"");

    // The logged lines go back: rs274's probe trips at the limit, so the suspects take
    // that height and the two checks must agree with scan.csv's values there.
    std::vector<Point3> scan;
    const std::int64_t count = std::int64_t{job.xPoints} * job.yPoints;
    for (std::int64_t k = 0; k < count; ++k) {
      const WalkPoint point = ProbeWalk(job).Point(k);
      scan.push_back({point.x, point.y, limit});
    }
    std::vector<Point3> again;
    for (const CanonCall& log : CallsNamed(result.calls, "LOG")) {
      std::string text = log.argumentText.substr(1, log.argumentText.size() - 2);
      double x = 0, y = 0, z = 0;
      ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf,%lf", &x, &y, &z), 3) << text;
      again.push_back({x, y, z});
    }
    ASSERT_EQ(again.size(), plan.points.size());
    std::string error;
    const auto merged = MergeReprobe(ProbeWalk(job), scan, again, check, 0.05, error);
    ASSERT_TRUE(merged) << error;
    EXPECT_EQ(merged->replaced.size(), c.suspects.size());
  }
}

}  // namespace
}  // namespace orvane::testing
