#include "job/JobSettings.h"

#include <gtest/gtest.h>

#include "surface/ProbedSurface.h"

namespace orvane {
namespace {

TEST(JobSettingsTest, StartValues) {
  JobSettings job = MakeStartJob("/home/op/cnc");
  EXPECT_EQ(job.programDir, "/home/op/cnc");
  EXPECT_EQ(job.lastDir, "/home/op/cnc");
  EXPECT_EQ(job.xPoints, 4);
  EXPECT_EQ(job.yPoints, 4);
  EXPECT_TRUE(job.autoRun.get());
  EXPECT_EQ(job.probeCalibration, 1.0);
  EXPECT_EQ(job.probeClearance, 2.0);
  EXPECT_EQ(job.xStart, 0.0);
  EXPECT_EQ(ProbeGrid().at(199, 199).z, 0.0);
}

TEST(JobSettingsTest, GridTakesTwoToTwoHundredPointsASide) {
  EXPECT_FALSE(IsGridPointCount(1));
  EXPECT_TRUE(IsGridPointCount(2));
  EXPECT_TRUE(IsGridPointCount(35));
  EXPECT_TRUE(IsGridPointCount(200));
  EXPECT_FALSE(IsGridPointCount(201));
}

TEST(JobSettingsTest, GridIsColumnMajor) {
  ProbeGrid grid;
  grid.at(1, 0).x = 7.0;
  grid.at(0, 199).x = 3.0;
  EXPECT_EQ(grid.at(1, 0).x, 7.0);
  EXPECT_EQ(grid.at(0, 199).x, 3.0);
  grid.Clear();
  EXPECT_EQ(grid.at(1, 0).x, 0.0);
}

TEST(JobSettingsTest, GridInfoDividesTheSignedRangeByThePointCount) {
  struct Case {
    const char* name;
    double start, end;
    int points;
    const char* total;
    const char* size;
  };
  const Case cases[] = {
      {"defaults", 0, 0, 4, "16", "0.0000"},
      {"four points over 100", 0, 100, 4, "16", "25.0000"},
      {"start above end", 100, 0, 4, "16", "-25.0000"},
      {"200 by 200", 0, 10, 200, "40000", "0.0500"},
      {"2 by 2", 0, 10, 2, "4", "5.0000"},
      {"7 by 7", 0, 10, 7, "49", "1.4286"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings job;
    job.xStart = job.yStart = c.start;
    job.xEnd = job.yEnd = c.end;
    job.xPoints = job.yPoints = c.points;
    GridInfo info = ComputeGridInfo(job);
    EXPECT_EQ(info.total, c.total);
    EXPECT_EQ(info.xSize, c.size);
    EXPECT_EQ(info.ySize, c.size);
  }
}

}  // namespace
}  // namespace orvane
