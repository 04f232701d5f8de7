// Probing suspect points again: which points, and how their results go back into scan.csv.
#include "probing/Reprobe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/JobSettings.h"
#include "probing/ProbeWalk.h"

namespace orvane {
namespace {

// A 4 x 4 grid over 10..40 by 5..35 with the probe offset (1.5, -2), and scan.csv's lines
// for a flat bed at 0.1 with one point (column 2, row 1) 0.8 too high.
struct Job {
  JobSettings job = MakeStartJob("");
  std::vector<Point3> scan;
  SuspectCheck check;

  Job() {
    job.xPoints = 4;
    job.yPoints = 4;
    job.xStart = 10;
    job.yStart = 5;
    job.xEnd = 40;
    job.yEnd = 35;
    job.xOffset = 1.5;
    job.yOffset = -2;
    for (std::int64_t k = 0; k < 16; ++k) {
      const WalkPoint point = ProbeWalk(job).Point(k);
      scan.push_back({point.x, point.y, point.column == 2 && point.row == 1 ? 0.9 : 0.1});
    }
    check.suspects.push_back({{2, 1, {30, 15, 0.9}}, 0.8});
  }
};

TEST(ReprobeTest, PlanHoldsTheSuspectsAndTheFirstAndLastPointThatPassed) {
  Job j;
  j.check.suspects.push_back({{0, 0, {10, 5, 0.9}}, 0.8});  // the walk's first point too
  const ReprobePlan plan = PlanReprobe(ProbeWalk(j.job), j.check);
  // Walk: column 0 up (rows 0..3), column 1 down, column 2 up, column 3 down.
  std::vector<std::pair<int, int>> visited;
  for (const WalkPoint& p : plan.points) visited.emplace_back(p.column, p.row);
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 1}, {3, 0}}));
  ASSERT_EQ(plan.checks.size(), 2U);
  EXPECT_EQ(plan.checks[0].column, 0);
  EXPECT_EQ(plan.checks[0].row, 1);
  EXPECT_EQ(plan.checks[1].column, 3);
  EXPECT_EQ(plan.checks[1].row, 0);
  EXPECT_DOUBLE_EQ(plan.points[2].x, 30 - 1.5);  // where the spindle goes: less the offset
}

TEST(ReprobeTest, MergeReplacesTheSuspectsWhenTheChecksAgree) {
  Job j;
  const ReprobePlan plan = PlanReprobe(ProbeWalk(j.job), j.check);
  auto probed = [&](double suspectZ, double checkShift) {
    std::vector<Point3> again;
    for (const WalkPoint& p : plan.points) {
      const bool suspect = p.column == 2 && p.row == 1;
      // A real probe lands a little off the commanded point.
      again.push_back({p.x + 0.002, p.y - 0.001, suspect ? suspectZ : 0.1 + checkShift});
    }
    return again;
  };
  std::string error;
  const auto merged =
      MergeReprobe(ProbeWalk(j.job), j.scan, probed(0.104, 0.01), j.check, 0.05, error);
  ASSERT_TRUE(merged) << error;
  ASSERT_EQ(merged->replaced.size(), 1U);
  EXPECT_EQ(merged->replaced[0].column, 2);
  EXPECT_EQ(merged->replaced[0].row, 1);
  EXPECT_NEAR(merged->checkDifference, 0.01, 1e-12);
  for (std::size_t k = 0; k < j.scan.size(); ++k) {
    const bool replaced = j.scan[k].z == 0.9;
    EXPECT_EQ(merged->results[k].z, replaced ? 0.104 : j.scan[k].z) << k;
    EXPECT_EQ(merged->results[k].x, j.scan[k].x) << k;  // the line keeps its place
  }

  struct Refusal {
    const char* name;
    std::vector<Point3> again;
    std::string error;
  };
  const std::vector<Refusal> refusals = {
      {"Z zero set again", probed(0.104, 0.3),
       "Result 1 (X8.5020 Y6.9990), column 1, row 1, passed the check before and now lies "
       "0.3000 from its earlier result (0.1000 then, 0.4000 now): Z zero is not where it was "
       "when the grid was probed (set again, or the machine restarted). Probe the whole grid "
       "again."},
      {"no check point",
       {{28.5, 17, 0.1}},
       "None of the results is at a point that passed the check: nothing shows that Z zero is "
       "where it was. Run the whole program written for probing again."},
      {"a result of another grid",
       {{28.5, 17, 0.1}, {100, 100, 0.1}},
       "Result 2 (X100.0000 Y100.0000) lies at no grid point of the job: probed for another "
       "grid or job."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    std::string why;
    EXPECT_FALSE(MergeReprobe(ProbeWalk(j.job), j.scan, r.again, j.check, 0.05, why));
    EXPECT_EQ(why, r.error);
  }
}

}  // namespace
}  // namespace orvane
