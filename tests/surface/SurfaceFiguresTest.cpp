// The figures and checks read off a probed surface: tilt and warp, suspect points, and a
// calibration that does not fit the results.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "job/JobSettings.h"
#include "surface/CalibrationCheck.h"
#include "surface/SurfaceFigures.h"
#include "surface/SuspectPoints.h"

namespace orvane {
namespace {

// A probe grid of `columns` x `rows` points, 5 apart from (10, 20), heights from `surface`.
ProbeGrid MakeGrid(int columns, int rows, const std::function<double(double, double)>& surface) {
  ProbeGrid grid;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const double x = 10 + 5.0 * c;
      const double y = 20 + 5.0 * r;
      grid.at(c, r) = {x, y, surface(x, y)};
    }
  }
  return grid;
}

TEST(SurfaceFiguresTest, TiltAndWarpOfATiltedPlaneWithOneBump) {
  // Rises 0.3 per 100 along X and falls 0.1 per 100 along Y; one point 0.08 up.
  ProbeGrid grid = MakeGrid(12, 9, [](double x, double y) { return 1.5 + 0.003 * x - 0.001 * y; });
  grid.at(4, 6).z += 0.08;
  const std::optional<SurfaceFigures> figures = MeasureSurface(grid, 12, 9);
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->points, 108);
  // The bump pulls the fitted plane a little (one point in 108).
  EXPECT_NEAR(figures->tiltXPer100, 0.3, 0.01);
  EXPECT_NEAR(figures->tiltYPer100, -0.1, 0.01);
  EXPECT_EQ(figures->warpAt.column, 4);
  EXPECT_EQ(figures->warpAt.row, 6);
  EXPECT_NEAR(figures->warp, 0.08 * (1 - 1.0 / 108), 0.002);
  // The bump stands out from the plane but is not the highest point: the far corner is.
  EXPECT_EQ(figures->highest.column, 11);
  EXPECT_EQ(figures->highest.row, 0);
  // The lowest point: where X is least and Y greatest.
  EXPECT_EQ(figures->lowest.column, 0);
  EXPECT_EQ(figures->lowest.row, 8);
  EXPECT_DOUBLE_EQ(figures->lowest.point.z, 1.5 + 0.003 * 10 - 0.001 * 60);
}

TEST(SurfaceFiguresTest, NoPlaneFromPointsOnALineOrNotFinite) {
  ProbeGrid grid = MakeGrid(4, 1, [](double, double) { return 0.0; });
  EXPECT_FALSE(MeasureSurface(grid, 4, 1));
  ProbeGrid broken = MakeGrid(4, 4, [](double, double) { return 0.0; });
  for (int c = 0; c < 4; ++c) {
    for (int r = 1; r < 4; ++r) broken.at(c, r).z = std::nan("");
  }
  EXPECT_FALSE(MeasureSurface(broken, 4, 4));
  broken.at(2, 2).z = 0.0;  // a third point off the line: a plane again
  EXPECT_TRUE(MeasureSurface(broken, 4, 4));
}

// Beds that must raise no suspect point, and spoilt ones that must raise exactly theirs.
TEST(SuspectPointsTest, FindsTheSpoiltPointsAndNoOthers) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 0.004);  // a hobby probe's repeatability
  auto warped = [](double x, double y) {
    // Tilted, bowed 1 mm over the grid, and twisted.
    return 0.002 * x + 0.001 * y + 1e-4 * (x - 60) * (x - 60) - 5e-5 * (x - 60) * (y - 50);
  };
  auto noisy = [&](double x, double y) { return warped(x, y) + noise(random); };
  struct Spoil {
    int column, row;
    double by;
  };
  struct Case {
    const char* name;
    std::function<double(double, double)> surface;
    std::vector<Spoil> spoils;
  };
  const std::vector<Case> cases = {
      {"flat bed, probe noise", [&](double, double) { return noise(random); }, {}},
      {"tilted, bowed and twisted bed, probe noise", noisy, {}},
      {"a chip under the probe inside the grid", noisy, {{7, 5, 0.8}}},
      {"a chip at a corner", noisy, {{0, 0, 0.8}}},
      // The corner's plane passes through the chip and its two other neighbours: until the
      // chip is out, the corner looks as far off as the chip.
      {"a chip beside a corner", noisy, {{1, 1, 0.8}}},
      {"a chip beside the far corner", noisy, {{22, 18, 0.8}}},
      {"a chip on an edge", noisy, {{23, 9, 0.3}}},
      {"a dip by noise, small but clear", noisy, {{12, 13, -0.09}}},
      {"two spoilt neighbours", noisy, {{10, 10, 0.5}, {11, 10, 0.45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeGrid grid = MakeGrid(24, 20, c.surface);
    for (const Spoil& spoil : c.spoils) grid.at(spoil.column, spoil.row).z += spoil.by;
    const SuspectCheck check = FindSuspectPoints(grid, 24, 20, kSmallestSuspectMillimetres);
    EXPECT_LT(check.typicalDeparture, 0.01);
    ASSERT_EQ(check.suspects.size(), c.spoils.size());
    for (std::size_t k = 0; k < c.spoils.size(); ++k) {
      EXPECT_EQ(check.suspects[k].place.column, c.spoils[k].column);
      EXPECT_EQ(check.suspects[k].place.row, c.spoils[k].row);
      EXPECT_NEAR(check.suspects[k].departure, c.spoils[k].by, 0.05);
    }
  }
}

TEST(SuspectPointsTest, ABumpySurfaceRaisesTheTypicalDepartureNotTheQuestion) {
  // A surface rough at the grid's own spacing: departures are large everywhere, so none
  // stands out.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> rough(-0.2, 0.2);
  ProbeGrid grid = MakeGrid(16, 16, [&](double, double) { return rough(random); });
  const SuspectCheck check = FindSuspectPoints(grid, 16, 16, kSmallestSuspectMillimetres);
  EXPECT_GT(check.typicalDeparture, 0.05);
  EXPECT_TRUE(check.suspects.empty());
}

TEST(CalibrationCheckTest, DoubtfulWhenTheResultsLieNearerZeroBeforeTheCalibration) {
  struct Case {
    const char* name;
    std::vector<double> probed;
    double calibration;
    bool doubtful;
  };
  const std::vector<Case> cases = {
      {"G38.2 results near 0 read with the cycle's 1", {0.02, -0.03, 0.01, 0.05, -0.01}, 1.0, true},
      {"G38.2 results near 0 with calibration 0", {0.02, -0.03, 0.01, 0.05, -0.01}, 0.0, false},
      {"cycle results near 1 with its calibration", {1.02, 0.97, 1.01, 1.05, 0.99}, 1.0, false},
      {"a small calibration for a tool length difference", {0.4, 0.42, 0.41}, 0.4, false},
      {"no results", {}, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalibrationCheck check = CheckCalibration(c.probed, c.calibration);
    EXPECT_EQ(check.doubtful, c.doubtful);
    if (!c.probed.empty()) {
      EXPECT_DOUBLE_EQ(check.medianCalibrated, check.medianAsProbed - c.calibration);
    }
  }
  EXPECT_DOUBLE_EQ(CheckCalibration(std::vector<double>{0.3, 0.1, 0.2}, 1.0).medianAsProbed, 0.2);
}

}  // namespace
}  // namespace orvane
