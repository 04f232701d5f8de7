// The fast seek's rule, at the acceleration a program file assumes and at a machine's own,
// and the machine time as the probing programs and the dialog tell it.
#include "probing/SeekTouch.h"

#include <gtest/gtest.h>

#include "probing/ProbingTime.h"

namespace orvane {
namespace {

TEST(SeekTouchTest, TheDefaultsKeepTheRuleAndTheCapFollowsTheAcceleration) {
  using enum LengthUnits;
  struct Case {
    const char* name;
    LengthUnits units;
    double seekFeed, latch, acceleration;
    const char* problemStart;  // "" when the seek and the latch keep the rule
  };
  const Case cases[] = {
      {"millimetre defaults", kMillimetres, 60, 0.2, kAssumedZAcceleration, ""},
      {"inch defaults", kInches, 2, 0.008, kAssumedZAcceleration, ""},
      // 60 mm/min is the cap at 10 mm/s^2: 1 mm/s stops in 1 / 20 mm.
      {"just above the cap", kMillimetres, 60.01, 0.2, kAssumedZAcceleration, "Seek Feed 60.0100"},
      {"a machine that accelerates faster", kMillimetres, 120, 0.2, 50, ""},
      {"a machine that accelerates slower: the default seek runs on too far", kMillimetres, 60, 0.2,
       5, "Seek Feed 60.0000 mm/min runs on 0.1000 mm"},
      {"the latch at the least the rule allows", kMillimetres, 60, 0.15, kAssumedZAcceleration, ""},
      {"the latch shorter", kMillimetres, 60, 0.14, kAssumedZAcceleration, "Latch 0.1400 mm"},
      {"inch latch too short", kInches, 2.3, 0.005, kAssumedZAcceleration, "Latch 0.0050 inch"},
      {"no latch", kMillimetres, 60, 0, kAssumedZAcceleration, "Latch must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings job;
    job.seekFeed = c.seekFeed;
    job.latchDistance = c.latch;
    const std::string problem = SeekTouchProblem(job, c.units, c.acceleration, "as tested");
    EXPECT_EQ(problem.rfind(c.problemStart, 0), 0u) << problem;
    EXPECT_EQ(problem.empty(), std::string_view(c.problemStart).empty()) << problem;
    // One slow touch has no seek to judge.
    job.singleTouch = true;
    EXPECT_EQ(SeekTouchProblem(job, c.units, c.acceleration, "as tested"), "");
  }
  EXPECT_DOUBLE_EQ(SeekFeedCap(kMillimetres, kAssumedZAcceleration), 60);
  EXPECT_DOUBLE_EQ(SeekFeedCap(kInches, kAssumedZAcceleration), 60 / 25.4);
  EXPECT_DOUBLE_EQ(StoppingDistance(60, kMillimetres, 10), 0.05);
  EXPECT_DOUBLE_EQ(StoppingDistance(60 / 25.4, kInches, 10), 0.05 / 25.4);
}

TEST(ProbingTimeTest, TheDistancesOverTheFeedsOfEachTouch) {
  // A 2 x 2 grid over 30 x 40: the walk goes 40 up, 30 across, 40 down, then 30 back to
  // the area's start.
  JobSettings job;
  job.xEnd = 30;
  job.yEnd = 40;
  job.xPoints = 2;
  job.yPoints = 2;
  job.probeClearance = 2;
  job.probeCalibration = 0;
  job.probeFeed = 10;
  job.seekFeed = 60;
  job.latchDistance = 0.2;
  job.rapidRate = 600;
  // Each touch: 2 down at F60, 0.2 up and 2 up at F600, 0.2 down at F10: 2 + 0.22 + 1.2 s;
  // 140 across at 10 a second.
  EXPECT_NEAR(EstimateGridProbingSeconds(job, ProbeWalk(job), false), 4 * 3.42 + 140 / 10.0, 1e-9);
  // The first point again, on the way back to the start: one more touch.
  EXPECT_NEAR(EstimateGridProbingSeconds(job, ProbeWalk(job), true), 5 * 3.42 + 140 / 10.0, 1e-9);
  job.singleTouch = true;
  EXPECT_NEAR(EstimateGridProbingSeconds(job, ProbeWalk(job), false), 4 * (12 + 0.2) + 140 / 10.0,
              1e-9);
  // An approach below the depth reaches only the depth: 1 down at F10, 1 up at F600.
  job.probeDepth = 1;
  EXPECT_NEAR(EstimateGridProbingSeconds(job, ProbeWalk(job), false), 4 * (6 + 0.1) + 140 / 10.0,
              1e-9);

  const struct {
    double seconds;
    const char* text;
  } texts[] = {
      {0, "about 0 s"},           {44.6, "about 45 s"},          {59.6, "about 1 min 00 s"},
      {754, "about 12 min 34 s"}, {3599.4, "about 59 min 59 s"}, {3930, "about 1 h 05 min"}};
  for (const auto& t : texts) EXPECT_EQ(ProbingTimeText(t.seconds), t.text) << t.seconds;
}

}  // namespace
}  // namespace orvane
