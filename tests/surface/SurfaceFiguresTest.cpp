// The figures and checks read off a probed surface: tilt and warp, suspect points, and a
// calibration that does not fit the results.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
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

// Grids of every size the point lists offer, with cells of unequal sides, their points
// measured a little off the grid points as real results are.
struct GridShape {
  const char* name;
  int columns, rows;
  double width, depth;
};
const GridShape kGridShapes[] = {
    {"4 x 4 over 40 x 40", 4, 4, 40, 40},         {"4 x 4 over 40 x 12", 4, 4, 40, 12},
    {"8 x 8 over 100 x 60", 8, 8, 100, 60},       {"12 x 20 over 60 x 200", 12, 20, 60, 200},
    {"24 x 16 over 300 x 150", 24, 16, 300, 150}, {"50 x 50 over 300 x 200", 50, 50, 300, 200},
    {"50 x 8 over 400 x 40", 50, 8, 400, 40},
};

// `shape`'s grid from (10, 20), heights from `height` at the measured positions; `noise`
// adds a probe's scatter.
ProbeGrid MakeShapedGrid(const GridShape& shape,
                         const std::function<double(double, double)>& height, double noise = 0.0) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> off(-0.003, 0.003);
  std::normal_distribution<double> scatter(0.0, noise > 0 ? noise : 1.0);
  ProbeGrid grid;
  for (int c = 0; c < shape.columns; ++c) {
    for (int r = 0; r < shape.rows; ++r) {
      const double x = 10 + shape.width * c / (shape.columns - 1) + off(random);
      const double y = 20 + shape.depth * r / (shape.rows - 1) + off(random);
      grid.at(c, r) = {x, y, height(x, y) + (noise > 0 ? scatter(random) : 0.0)};
    }
  }
  return grid;
}

// Beds as they come: tilted by up to 1 in 100, bowed and twisted by up to a millimetre
// over the grid, and all of it at once; the surface's own across the shape's area.
std::vector<std::pair<const char*, std::function<double(double, double)>>> SmoothBeds(
    const GridShape& shape) {
  const auto across = [shape](double x) { return (x - 10) / shape.width; };
  const auto up = [shape](double y) { return (y - 20) / shape.depth; };
  return {
      // From a bug: a board 40 x 40 on 4 x 4 points with one corner lifted, the commonest
      // warp of a board or a spoilboard, had 9 of its 16 points suspect.
      {"the twisted board z = 1 + 0.01 x - 0.02 y + 0.0004 x y",
       [](double x, double y) { return 1 + 0.01 * x - 0.02 * y + 0.0004 * x * y; }},
      {"tilted 1 in 100 both ways", [](double x, double y) { return 0.5 + 0.01 * x - 0.01 * y; }},
      {"bowed 1 mm along X, 0.6 the other way along Y",
       [=](double x, double y) {
         return 4.0 * across(x) * (1 - across(x)) - 2.4 * up(y) * (1 - up(y));
       }},
      {"twisted: one corner 1 mm up", [=](double x, double y) { return across(x) * up(y); }},
      {"all of it at once",
       [=](double x, double y) {
         return 1.2 + 0.008 * x - 0.01 * y + 4.0 * across(x) * (1 - across(x)) +
                1.5 * up(y) * (1 - up(y)) - 0.9 * across(x) * up(y);
       }},
  };
}

TEST(SuspectPointsTest, NoSmoothBedRaisesOne) {
  for (const GridShape& shape : kGridShapes) {
    for (const auto& [name, height] : SmoothBeds(shape)) {
      SCOPED_TRACE(std::string(shape.name) + ", " + name);
      const ProbeGrid grid = MakeShapedGrid(shape, height);
      const SuspectCheck check =
          FindSuspectPoints(grid, shape.columns, shape.rows, kSmallestSuspectMillimetres);
      EXPECT_TRUE(check.suspects.empty())
          << check.suspects.size() << " suspect, the first at "
          << check.suspects.front().place.column << ", " << check.suspects.front().place.row;
      EXPECT_LT(check.typicalDeparture, 1e-9);
    }
  }
}

// A chip 0.1 high (or a dip as deep, or a chip of 0.8) under one point of the bed with all
// its shapes at once: that point and no other, wherever it lies, with and without a
// probe's scatter.
TEST(SuspectPointsTest, AChipIsFoundWhereverItIsAndNotItsNeighbours) {
  struct Place {
    const char* name;
    int column, row;  // -1 counts from the far end
  };
  const Place places[] = {
      {"the first corner", 0, 0},    {"the far corner", -1, -1}, {"a corner on the X axis", -1, 0},
      {"beside a corner", 1, 1},     {"on the first row", 2, 0}, {"on the first column", 0, 2},
      {"on the last column", -1, 1}, {"inside", 2, 2},
  };
  for (const GridShape& shape : kGridShapes) {
    const auto bed = SmoothBeds(shape).back().second;
    for (const Place& place : places) {
      for (const double noise : {0.0, 0.004}) {
        // A large chip spoils the fits of most points of a small grid.
        for (const double chip : {0.1, -0.1, 0.8}) {
          const int column = place.column < 0 ? shape.columns + place.column : place.column;
          const int row = place.row < 0 ? shape.rows + place.row : place.row;
          SCOPED_TRACE(::testing::Message() << shape.name << ", " << place.name << ", chip " << chip
                                            << ", noise " << noise);
          ProbeGrid grid = MakeShapedGrid(shape, bed, noise);
          grid.at(column, row).z += chip;
          const SuspectCheck check =
              FindSuspectPoints(grid, shape.columns, shape.rows, kSmallestSuspectMillimetres);
          ASSERT_EQ(check.suspects.size(), 1u);
          EXPECT_EQ(check.suspects[0].place.column, column);
          EXPECT_EQ(check.suspects[0].place.row, row);
          EXPECT_NEAR(check.suspects[0].departure, chip, noise > 0 ? 0.04 : 1e-9);
        }
      }
    }
  }
}

// Where neighbours are missing, a plane takes the quadratic's place: a column of points
// that are no numbers leaves the points beside it with one side only.
TEST(SuspectPointsTest, FewNeighboursFallBackToAPlane) {
  const GridShape shape{"8 x 8", 8, 8, 70, 70};
  ProbeGrid grid =
      MakeShapedGrid(shape, [](double x, double y) { return 0.3 + 0.01 * x - 0.02 * y; });
  for (int r = 0; r < 8; ++r) {
    for (int c = 1; c < 8; ++c) grid.at(c, r).z = std::nan("");
  }
  // A single column left: its points lie on one line, which fixes no fit of either shape.
  EXPECT_TRUE(FindSuspectPoints(grid, 8, 8, kSmallestSuspectMillimetres).suspects.empty());
  for (int r = 0; r < 8; ++r)
    grid.at(1, r).z = 0.3 + 0.01 * grid.at(1, r).x - 0.02 * grid.at(1, r).y;
  // Two columns: a quadratic is not fixed (two values across), a plane is.
  grid.at(0, 4).z += 0.2;
  const SuspectCheck check = FindSuspectPoints(grid, 8, 8, kSmallestSuspectMillimetres);
  ASSERT_EQ(check.suspects.size(), 1u);
  EXPECT_EQ(check.suspects[0].place.row, 4);
  EXPECT_NEAR(check.suspects[0].departure, 0.2, 1e-9);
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
