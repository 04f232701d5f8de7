// A map and the probe grid's walk: an imported map becomes the scan.csv Run reads as a
// map Orvane probed, and the surface Run read becomes the map that is exported.
#include "maps/MapWalk.h"

#include <gtest/gtest.h>

#include <string>

#include "maps/MapRounding.h"
#include "probing/GrblProbeLog.h"
#include "probing/ScanResults.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

// 7 x 5 points (no multiple of four), spacings that are no round numbers, heights of six
// decimals.
GridMap SevenByFive() {
  GridMap map = MakeGridMap(MapFormat::kLinuxCnc, {-12.5, 63.1, 7}, {4.25, 37.75, 5});
  for (int column = 0; column < 7; ++column) {
    for (int row = 0; row < 5; ++row) {
      map.at(column, row) = 0.001234 * column * column - 0.010101 * row + 0.5;
    }
  }
  return map;
}

TEST(MapWalkTest, PointsGoUpTheEvenColumnsAndDownTheOddOnes) {
  const GridMap map = SevenByFive();
  std::string refusal;
  const std::optional<WalkedMap> walked = WalkMap(map, refusal);
  ASSERT_TRUE(walked.has_value()) << refusal;
  EXPECT_EQ(walked->xStart, -12.5);
  EXPECT_EQ(walked->xEnd, 63.1);
  EXPECT_EQ(walked->yStart, 4.25);
  EXPECT_EQ(walked->yEnd, 37.75);
  EXPECT_EQ(walked->xPoints, 7);
  EXPECT_EQ(walked->yPoints, 5);
  ASSERT_EQ(walked->results.size(), 35u);
  for (std::size_t k = 0; k < 35; ++k) {
    SCOPED_TRACE(k);
    const int column = static_cast<int>(k / 5);
    const int step = static_cast<int>(k % 5);
    const int row = column % 2 == 0 ? step : 4 - step;
    EXPECT_NEAR(walked->results[k].x, map.x.At(column), 1e-12);
    EXPECT_NEAR(walked->results[k].y, map.y.At(row), 1e-12);
    EXPECT_EQ(walked->results[k].z, *map.at(column, row));
  }
}

// Written as scan.csv and read by Run's reader with the grid the map takes, the map
// comes back within scan.csv's four decimals.
TEST(MapWalkTest, ScanCsvOfAMapReadsBackAsTheMap) {
  const GridMap map = SevenByFive();
  std::string refusal;
  const std::optional<WalkedMap> walked = WalkMap(map, refusal);
  ASSERT_TRUE(walked.has_value()) << refusal;
  testing::TempDir dir;
  JobSettings job = MakeStartJob(dir.path());
  job.xOffset = 3;  // the job's own probe offset and calibration are not the map's
  job.probeCalibration = 1;
  job = WithWalkedGrid(job, *walked);
  EXPECT_EQ(job.xOffset, 0.0);
  EXPECT_EQ(job.probeCalibration, 0.0);
  testing::WriteFileBytes(dir.File("scan.csv"), FormatScanCsv(walked->results));
  ProbedSurface surface;
  const std::optional<ScanResultsError> error =
      ReadProbeResults(dir.File("scan.csv"), ProbeWalk(job), job.probeCalibration, surface);
  ASSERT_FALSE(error.has_value()) << error->reason;
  const GridMap back = MapOfSurface(job, surface, LengthUnits::kInches);
  EXPECT_EQ(back.units, LengthUnits::kInches);
  EXPECT_FALSE(back.source.has_value());
  const NumberRounding fourDecimals{RoundingKind::kDecimals, 4};
  EXPECT_EQ(MapDifference(map, back, {fourDecimals, fourDecimals}), "");
  // And not within a tighter rounding: the heights did pass through four decimals.
  const NumberRounding sixDecimals{RoundingKind::kDecimals, 6};
  EXPECT_NE(MapDifference(map, back, {sixDecimals, sixDecimals}), "");
}

TEST(MapWalkTest, AMapWithPointsNotProbedHasNoWalk) {
  GridMap map = SevenByFive();
  map.at(6, 4).reset();
  std::string refusal;
  EXPECT_FALSE(WalkMap(map, refusal).has_value());
  EXPECT_EQ(refusal,
            "scan.csv holds a height for every point of the grid: 1 point was not probed: column "
            "7, row 5 (X 63.1000 Y 37.7500)");
}

// The walk lays the columns from the area's start on, whichever side of it the end is:
// the map of the surface lies where the points were probed.
TEST(MapWalkTest, SurfaceMapLiesWhereTheWalkProbed) {
  JobSettings job = MakeStartJob("");
  job.xStart = 40;
  job.xEnd = 10;
  job.yStart = 0;
  job.yEnd = 20;
  job.xPoints = 4;
  job.yPoints = 3;
  ProbedSurface surface;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) surface.grid.at(column, row).z = column + 0.1 * row;
  }
  const GridMap map = MapOfSurface(job, surface, std::nullopt);
  EXPECT_EQ(map.x.first, 40.0);
  EXPECT_EQ(map.x.last, 70.0);
  EXPECT_EQ(map.y.last, 20.0);
  EXPECT_EQ(*map.at(3, 2), 3.2);
  EXPECT_FALSE(map.units.has_value());
}

}  // namespace
}  // namespace orvane
