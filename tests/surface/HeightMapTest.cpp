#include "surface/HeightMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "support/ProbedJob.h"
#include "support/ReferenceInterpolation.h"

namespace orvane {
namespace {

using testing::InterpolateHeightByScan;
using testing::ProbedJob;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A grid laid out as the probing program visits it: nx x ny points spread evenly over
// the area, heights from `height`; the surface of `split` (the 45-degree test of the
// fixed split unless a test asks for the other).
ProbedJob LatticeJob(int nx, int ny, double xStart, double yStart, double xEnd, double yEnd,
                     const std::function<double(double, double)>& height,
                     SplitRule split = SplitRule::kFixed) {
  ProbedJob job;
  job.splitRule = split;
  job.xStart = xStart;
  job.yStart = yStart;
  job.xEnd = xEnd;
  job.yEnd = yEnd;
  job.xPoints = nx;
  job.yPoints = ny;
  double sx = std::abs(xEnd - xStart) / (nx - 1);
  double sy = std::abs(yEnd - yStart) / (ny - 1);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      double x = xStart + i * sx;
      double y = j * sy + yStart;
      job.surface.grid.at(i, j) = {x, y, height(x, y)};
    }
  }
  return job;
}

TEST(HeightMapTest, PlaneOverTheWorkedGrid) {
  ProbedJob job =
      LatticeJob(4, 4, 10, 5, 40, 35, [](double x, double y) { return 0.1 * x - 0.2 * y + 3; });
  HeightMap map(job, job.surface);
  struct Case {
    const char* name;
    double x, y, expected;
  };
  const Case cases[] = {
      {"low corner, 0 degrees", 10, 5, 3.0},
      {"exactly 45 degrees", 12, 7, 2.8},
      {"90 degrees, on an inner column line", 20, 6, 3.8},
      {"on inner lines of both axes", 25, 25, 0.5},
      {"far corner, last cell", 40, 35, 0.0},
      {"below the area, clamped to its corner", 0, 0, 3.0},
      {"beyond the area, clamped to its corner", 50, 50, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(map.InterpolateHeight(c.x, c.y), c.expected, 1e-12);
    EXPECT_NEAR(InterpolateHeightByScan(job, c.x, c.y), c.expected, 1e-12);
  }
}

// Flat except one raised corner, with cells 10 wide and 20 high: the two triangles of
// cell (0, 0) give different heights, so the result tells which one was chosen. The
// upper triangle (P2 up the column) is flat at 0; the lower one (P2 along the row,
// raised to 1) gives 0.1 x - 0.05 y.
ProbedJob RaisedCornerJob() {
  ProbedJob job = LatticeJob(4, 4, 0, 0, 30, 60, [](double, double) { return 0.0; });
  job.surface.grid.at(1, 0).z = 1.0;
  return job;
}

TEST(HeightMapTest, TriangleChosenByTheSinglePrecisionDirection) {
  struct Case {
    const char* name;
    double lowCornerY;  // measured Y of grid point (0, 0)
    double x, y, expected;
  };
  const Case cases[] = {
      // The test is a fixed 45 degrees, not the cell's diagonal (63 degrees here).
      {"45 degrees below the diagonal takes the upper triangle", 0, 2, 2, 0.0},
      {"27 degrees takes the lower triangle", 0, 4, 2, 0.3},
      {"0 degrees takes the lower triangle", 0, 5, 0, 0.5},
      // 3.14159 lies below pi: directions a hair under 45 degrees still count as 45.
      {"5e-7 under 45 degrees counts as 45", 0, 2, 2 * (1 - 5e-7), 0.0},
      {"2e-6 under 45 degrees does not", 0, 2, 2 * (1 - 2e-6), 0.2 - 0.1 * (1 - 2e-6)},
      // A measured low corner above the point: the direction points downward, moved to
      // 180..360 degrees, and takes the upper neighbour.
      {"downward direction takes the upper triangle", 1, 5, 0.5, 0.0},
      // Downward by less than the single-precision angle can show: the angle rounds to
      // -0, which is not below 0, so the lower triangle applies.
      {"a downward angle that rounds to zero", 1e-50, 2, 0, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbedJob job = RaisedCornerJob();
    job.surface.grid.at(0, 0).y = c.lowCornerY;
    HeightMap map(job, job.surface);
    EXPECT_NEAR(map.InterpolateHeight(c.x, c.y), c.expected, 1e-9);
    EXPECT_NEAR(InterpolateHeightByScan(job, c.x, c.y), c.expected, 1e-9);
  }
}

// The dividing angle is where the single-precision test flips, a little below the
// geometric 45 degrees; directions on either side of it take the two triangles.
TEST(HeightMapTest, TriangleDividingAngleIsWhereTheChoiceFlips) {
  const double angle = HeightMap::TriangleDividingAngle();
  EXPECT_LT(angle, std::numbers::pi / 4 - 5e-7);
  EXPECT_GT(angle, std::numbers::pi / 4 - 8e-7);
  const ProbedJob job = RaisedCornerJob();
  const HeightMap map(job, job.surface);
  for (double r : {0.5, 2.0, 9.0}) {
    SCOPED_TRACE(r);
    const double below = angle * (1 - 1e-13);
    const double above = angle * (1 + 1e-13);
    EXPECT_FALSE(map.PlaneAt(r * std::cos(below), r * std::sin(below)).upper);
    EXPECT_TRUE(map.PlaneAt(r * std::cos(above), r * std::sin(above)).upper);
  }
}

// Around the dividing ray and along the axes the triangle is chosen by the angle itself;
// a little farther by the side of the ray. Both give the plain scan's height bit for bit,
// from a low corner on the area's corner and from one inside it (directions all round).
TEST(HeightMapTest, TriangleChoiceNearTheDividingRayAndTheAxes) {
  const double ray = HeightMap::TriangleDividingAngle();
  const double directions[] = {ray, 0.0, std::numbers::pi / 2, std::numbers::pi,
                               -std::numbers::pi / 2};
  const double offsets[] = {0.0, 1e-16, 1e-15, 1e-13, 1e-12, 3e-12, 1e-11, 1e-9, 1e-6};
  for (const double cornerShift : {0.0, 1.0}) {
    ProbedJob job = RaisedCornerJob();
    job.surface.grid.at(0, 0).x = cornerShift;
    job.surface.grid.at(0, 0).y = cornerShift;
    const HeightMap map(job, job.surface);
    for (const double direction : directions) {
      for (const double offset : offsets) {
        for (const double sign : {-1.0, 1.0}) {
          for (const double r : {0.5, 0.9}) {
            const double angle = direction + sign * offset * std::max(1.0, std::abs(direction));
            const double x = cornerShift + r * std::cos(angle);
            const double y = cornerShift + r * std::sin(angle);
            SCOPED_TRACE(::testing::Message()
                         << "corner " << cornerShift << ", angle " << angle << ", r " << r);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(map.InterpolateHeight(x, y)),
                      std::bit_cast<std::uint64_t>(InterpolateHeightByScan(job, x, y)));
          }
        }
      }
    }
  }
}

// Point by point across the dividing ray, a few units in the last place at a time: where
// the side of the ray and the single-precision angle could disagree, the lookup must take
// the angle's answer.
TEST(HeightMapTest, TriangleChoiceStepByStepAcrossTheRay) {
  const ProbedJob job = RaisedCornerJob();
  const HeightMap map(job, job.surface);
  const double ray = HeightMap::TriangleDividingAngle();
  int upper = 0;
  int lower = 0;
  for (double r = 0.05; r < 9.0; r *= 1.37) {
    const double x = r * std::cos(ray);
    double y = r * std::sin(ray);
    for (int k = 0; k < 40; ++k) y = std::nextafter(y, 0.0);
    for (int k = 0; k < 80; ++k, y = std::nextafter(y, 10.0)) {
      const double height = map.InterpolateHeight(x, y);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(height),
                std::bit_cast<std::uint64_t>(InterpolateHeightByScan(job, x, y)))
          << "at (" << x << ", " << y << ")";
      (map.PlaneAt(x, y).upper ? upper : lower) += 1;
    }
  }
  // The steps did cross the ray.
  EXPECT_GT(upper, 0);
  EXPECT_GT(lower, 0);
}

TEST(HeightMapTest, NoPlaneGivesTheLowCornerHeight) {
  struct Case {
    const char* name;
    std::function<void(ProbedJob&)> damage;
    double x, y, expected;
  };
  const Case cases[] = {
      // Before the first Run the grid is all zeros: every point at (0, 0).
      {"grid never filled", [](ProbedJob& job) { job.surface.grid.Clear(); }, 15, 12, 0.0},
      // Every result repeats one position: the last candidate cell wins, D is 0.
      {"one position repeated",
       [](ProbedJob& job) {
         for (int i = 0; i < 4; ++i)
           for (int j = 0; j < 4; ++j) job.surface.grid.at(i, j) = {7, 7, i * 10.0 + j};
       },
       15, 12, 22.0},
      {"a corner height that is infinite",
       [](ProbedJob& job) { job.surface.grid.at(1, 1).z = kInf; }, 12, 6, 0.1 * 10 - 0.2 * 5 + 3},
      {"a corner height that is NaN", [](ProbedJob& job) { job.surface.grid.at(1, 1).z = kNaN; },
       12, 6, 0.1 * 10 - 0.2 * 5 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbedJob job =
        LatticeJob(4, 4, 10, 5, 40, 35, [](double x, double y) { return 0.1 * x - 0.2 * y + 3; });
    c.damage(job);
    HeightMap map(job, job.surface);
    double height = map.InterpolateHeight(c.x, c.y);
    EXPECT_EQ(height, c.expected);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(height),
              std::bit_cast<std::uint64_t>(InterpolateHeightByScan(job, c.x, c.y)));
  }
}

// The surface split's surface over the worked grid, its measured positions moved off the
// grid points: the corners stand at the grid points, so a plane stays that plane.
TEST(HeightMapTest, CellDiagonalsOverTheWorkedGrid) {
  const auto plane = [](double x, double y) { return 0.1 * x - 0.2 * y + 3; };
  ProbedJob job = LatticeJob(4, 4, 10, 5, 40, 35, plane, SplitRule::kSurface);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      job.surface.grid.at(i, j).x += 0.3 * ((i + j) % 3 - 1);
      job.surface.grid.at(i, j).y -= 0.2 * ((i * j) % 3 - 1);
    }
  }
  const HeightMap map(job, job.surface);
  struct Case {
    const char* name;
    double x, y;
  };
  const Case cases[] = {
      {"low corner", 10, 5},
      {"on the first cell's diagonal", 12, 7},
      {"on an inner column line", 20, 6},
      {"on inner lines of both axes", 25, 25},
      {"far corner", 40, 35},
      {"below the area, clamped to its corner", 0, 0},
      {"beyond the area, clamped to its corner", 50, 50},
      {"beside the area, clamped in X only", 55, 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double cx = std::clamp(c.x, 10.0, 40.0);
    const double cy = std::clamp(c.y, 5.0, 35.0);
    EXPECT_NEAR(map.InterpolateHeight(c.x, c.y), plane(cx, cy), 1e-12);
    EXPECT_NEAR(testing::InterpolateHeightOnCellDiagonals(job, c.x, c.y), plane(cx, cy), 1e-12);
  }
  const Point3 corner = map.Corner(1, 2);
  EXPECT_EQ(corner.x, 20.0);
  EXPECT_EQ(corner.y, 25.0);
  EXPECT_EQ(corner.z, job.surface.grid.at(1, 2).z);
}

// Cells 10 wide and 20 high, flat but for grid point (1, 0) raised to 1: the triangle
// along the row gives 0.1 x - 0.05 y, the one up the column 0. The cell's diagonal rises
// at 63 degrees; the 45-degree test takes the wrong triangle between the two lines.
TEST(HeightMapTest, CellDiagonalTakesTheTriangleThatHoldsThePoint) {
  struct Case {
    const char* name;
    double x, y;
    double diagonal;   // the surface split's height
    double fortyFive;  // the fixed split's
  };
  const Case cases[] = {
      {"at 45 degrees, below the diagonal", 2, 2, 0.1, 0.0},
      {"just below the diagonal", 2, 3.9, 0.005, 0.0},
      {"just above it", 2, 4.1, 0.0, 0.0},
      {"on it", 4, 8, 0.0, 0.0},
      {"along the row", 5, 0, 0.5, 0.5},
      {"at 27 degrees", 4, 2, 0.3, 0.3},
  };
  ProbedJob fixed = RaisedCornerJob();
  ProbedJob surface = RaisedCornerJob();
  surface.splitRule = SplitRule::kSurface;
  const HeightMap fortyFive(fixed, fixed.surface);
  const HeightMap diagonal(surface, surface.surface);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(diagonal.InterpolateHeight(c.x, c.y), c.diagonal, 1e-12);
    EXPECT_NEAR(fortyFive.InterpolateHeight(c.x, c.y), c.fortyFive, 1e-9);
  }
}

// Heights a point and its neighbours a few units in the last place away get: on the
// cell-diagonal surface they differ by about the slope times that distance, wherever the
// point lies (on a grid line, on a diagonal, at an edge of the area); on the 45-degree
// surface of the same grid they jump where the spacings differ.
TEST(HeightMapTest, CellDiagonalSurfaceHasNoSteps) {
  struct Case {
    const char* name;
    int nx, ny;
    double width, depth;
  };
  const Case cases[] = {
      {"4 x 4, cells wider than high", 4, 4, 40, 12},
      {"8 x 20 over 12.5 x 300", 8, 20, 12.5, 300},
      {"12 x 12 over 55 x 40", 12, 12, 55, 40},
      {"50 x 50 over 300 x 200", 50, 50, 300, 200},
      {"200 x 4", 200, 4, 400, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> height(-0.5, 0.5);
    ProbedJob job = LatticeJob(
        c.nx, c.ny, 0, 0, c.width, c.depth, [&](double, double) { return height(random); },
        SplitRule::kSurface);
    const HeightMap map(job, job.surface);
    ProbedJob fixedJob = job;
    fixedJob.splitRule = SplitRule::kFixed;
    const HeightMap fixedMap(fixedJob, fixedJob.surface);
    const double smallest = std::min(c.width / (c.nx - 1), c.depth / (c.ny - 1));
    const double steepest = 2.0 / smallest;  // heights within 1 of each other, both ways
    std::uniform_real_distribution<double> across(0.0, 1.0);
    double largestJump = 0;
    double largestFixedJump = 0;
    for (int k = 0; k < 20000; ++k) {
      const int i = static_cast<int>(across(random) * (c.nx - 1));
      const int j = static_cast<int>(across(random) * (c.ny - 1));
      const double s = across(random);
      const double x0 = map.xAxis().Line(i);
      const double y0 = map.yAxis().Line(j);
      const double x1 = map.xAxis().Line(i + 1);
      const double y1 = map.yAxis().Line(j + 1);
      // On a column line, a row line, the diagonal, the 45-degree line, an edge, anywhere.
      const std::pair<double, double> points[] = {
          {x0, y0 + s * (y1 - y0)},
          {x0 + s * (x1 - x0), y0},
          {x0 + s * (x1 - x0), y0 + s * (y1 - y0)},
          {x0 + s * smallest, y0 + s * smallest},
          {c.width, y0 + s * (y1 - y0)},
          {x0 + across(random) * (x1 - x0), y0 + across(random) * (y1 - y0)},
      };
      for (auto [x, y] : points) {
        const double nudge = 4 * std::numeric_limits<double>::epsilon() * std::max(x, y);
        for (auto [nx, ny] : {std::pair{x + nudge, y},
                              {x - nudge, y},
                              {x, y + nudge},
                              {x, y - nudge},
                              {x + nudge, y - nudge},
                              {x - nudge, y + nudge}}) {
          const double distance = std::hypot(nx - x, ny - y);
          largestJump = std::max(
              largestJump, std::abs(map.InterpolateHeight(nx, ny) - map.InterpolateHeight(x, y)) -
                               steepest * distance);
          largestFixedJump = std::max(
              largestFixedJump,
              std::abs(fixedMap.InterpolateHeight(nx, ny) - fixedMap.InterpolateHeight(x, y)));
        }
      }
    }
    EXPECT_LT(largestJump, 1e-13);
    EXPECT_GT(largestFixedJump, 1e-3);  // the same points find the fixed surface's steps
  }
}

// Grids the lookup must survive: never filled, one point wide, an area of no width, a
// reversed area, heights that are not finite. The plain reference agrees bit for bit,
// and the height stays finite wherever a corner it reads is.
TEST(HeightMapTest, CellDiagonalsOnOddGrids) {
  struct Case {
    const char* name;
    std::function<void(ProbedJob&)> change;
    bool finite;
  };
  const Case cases[] = {
      {"grid never filled", [](ProbedJob& job) { job.surface.grid.Clear(); }, true},
      {"one column", [](ProbedJob& job) { job.xPoints = 1; }, true},
      {"no columns", [](ProbedJob& job) { job.xPoints = 0; }, true},
      {"more points than the grid holds", [](ProbedJob& job) { job.yPoints = 999; }, true},
      {"an area of no width", [](ProbedJob& job) { job.xEnd = job.xStart; }, true},
      {"a reversed area", [](ProbedJob& job) { std::swap(job.yStart, job.yEnd); }, true},
      {"an infinite area", [](ProbedJob& job) { job.xEnd = kInf; }, true},
      {"a height that is NaN", [](ProbedJob& job) { job.surface.grid.at(1, 1).z = kNaN; }, false},
      {"a height that is infinite", [](ProbedJob& job) { job.surface.grid.at(2, 1).z = kInf; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbedJob job = LatticeJob(
        4, 4, 10, 5, 40, 35, [](double x, double y) { return 0.1 * x - 0.2 * y + 3; },
        SplitRule::kSurface);
    c.change(job);
    const HeightMap map(job, job.surface);
    for (double x : {-5.0, 10.0, 17.5, 20.0, 33.3, 40.0, 90.0, kNaN, kUnset}) {
      for (double y : {-5.0, 5.0, 12.0, 15.0, 35.0, 60.0, kNaN, kUnset}) {
        const double height = map.InterpolateHeight(x, y);
        ASSERT_EQ(
            std::bit_cast<std::uint64_t>(height),
            std::bit_cast<std::uint64_t>(testing::InterpolateHeightOnCellDiagonals(job, x, y)))
            << "at (" << x << ", " << y << ")";
        if (c.finite) {
          ASSERT_TRUE(std::isfinite(height)) << "at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

// The fast lookup against the plain scan, bit for bit, over grids of many shapes.
enum class Layout {
  kRegular,    // as the probing program lays it out
  kJittered,   // measured positions off the lattice by up to a fifth of a cell
  kScattered,  // every position anywhere in the area: no order at all
  kRepeated,   // positions on a coarse set of values, many points sharing one
  kNonFinite,  // jittered, with NaN and infinities among positions and heights
};

struct GridCase {
  const char* name;
  int nx, ny;
  double xStart, yStart, xEnd, yEnd;
  Layout layout;
};

// Names the case in test listings (instead of dumping its bytes).
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class HeightMapMatchesScan : public ::testing::TestWithParam<GridCase> {};

ProbedJob MakeGrid(const GridCase& c, std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> height(-2.0, 2.0);
  ProbedJob job = LatticeJob(c.nx, c.ny, c.xStart, c.yStart, c.xEnd, c.yEnd,
                             [&](double, double) { return height(random); });
  double sx = std::abs(c.xEnd - c.xStart) / (c.nx - 1);
  double sy = std::abs(c.yEnd - c.yStart) / (c.ny - 1);
  double width = std::abs(c.xEnd - c.xStart);
  double depth = std::abs(c.yEnd - c.yStart);
  const double oddValues[] = {kNaN, kInf, -kInf};
  std::uniform_int_distribution<int> pick(0, 2);
  std::uniform_int_distribution<int> often(0, 19);
  for (int i = 0; i < c.nx; ++i) {
    for (int j = 0; j < c.ny; ++j) {
      Point3& p = job.surface.grid.at(i, j);
      switch (c.layout) {
        case Layout::kRegular:
          break;
        case Layout::kJittered:
          p.x += 0.2 * sx * unit(random);
          p.y += 0.2 * sy * unit(random);
          break;
        case Layout::kScattered:
          p.x = std::min(c.xStart, c.xEnd) + width * (unit(random) + 1) / 2;
          p.y = std::min(c.yStart, c.yEnd) + depth * (unit(random) + 1) / 2;
          break;
        case Layout::kRepeated:
          p.x = std::min(c.xStart, c.xEnd) + width * std::round(unit(random) + 1) / 2;
          p.y = std::min(c.yStart, c.yEnd) + depth * std::round(unit(random) + 1) / 2;
          break;
        case Layout::kNonFinite:
          p.x += 0.2 * sx * unit(random);
          p.y += 0.2 * sy * unit(random);
          if (often(random) == 0) p.x = oddValues[pick(random)];
          if (often(random) == 0) p.y = oddValues[pick(random)];
          if (often(random) == 0) p.z = oddValues[pick(random)];
          break;
      }
    }
  }
  return job;
}

// Points inside and outside the area, on measured and nominal grid lines, next to them,
// and the values that stand for "no coordinate".
std::vector<std::pair<double, double>> MakePoints(const GridCase& c, const ProbedJob& job,
                                                  std::mt19937_64& random) {
  std::vector<std::pair<double, double>> points;
  double xLow = std::min(c.xStart, c.xEnd), xHigh = std::max(c.xStart, c.xEnd);
  double yLow = std::min(c.yStart, c.yEnd), yHigh = std::max(c.yStart, c.yEnd);
  std::uniform_real_distribution<double> insideX(xLow, xHigh), insideY(yLow, yHigh);
  std::uniform_real_distribution<double> aroundX(xLow - 20, xHigh + 20);
  std::uniform_real_distribution<double> aroundY(yLow - 20, yHigh + 20);
  std::uniform_int_distribution<int> column(0, c.nx - 1), row(0, c.ny - 1);
  std::uniform_int_distribution<int> step(0, 2);
  auto nearby = [&](double value) {
    switch (step(random)) {
      case 0:
        return std::nextafter(value, -kInf);
      case 1:
        return std::nextafter(value, kInf);
      default:
        return value;
    }
  };
  for (int k = 0; k < 1000; ++k) points.emplace_back(insideX(random), insideY(random));
  for (int k = 0; k < 300; ++k) points.emplace_back(aroundX(random), aroundY(random));
  for (int k = 0; k < 400; ++k) {
    const Point3& p = job.surface.grid.at(column(random), row(random));
    const Point3& q = job.surface.grid.at(column(random), row(random));
    points.emplace_back(nearby(p.x), insideY(random));
    points.emplace_back(insideX(random), nearby(p.y));
    points.emplace_back(nearby(p.x), nearby(q.y));
    points.emplace_back(p.x, p.y);
  }
  double sx = (xHigh - xLow) / (c.nx - 1), sy = (yHigh - yLow) / (c.ny - 1);
  for (int k = 0; k < 200; ++k)
    points.emplace_back(xLow + column(random) * sx, yLow + row(random) * sy);
  const double unusual[] = {kUnset, -kUnset, kInf,  -kInf, kNaN, 0.0,
                            -0.0,   xLow,    xHigh, yLow,  yHigh};
  for (double u : unusual) {
    for (double v : unusual) points.emplace_back(u, v);
    points.emplace_back(u, insideY(random));
    points.emplace_back(insideX(random), u);
  }
  return points;
}

TEST_P(HeightMapMatchesScan, BitForBit) {
  const GridCase& c = GetParam();
  std::mt19937_64 random(20240601);
  for (int trial = 0; trial < 3; ++trial) {
    ProbedJob job = MakeGrid(c, random);
    HeightMap map(job, job.surface);
    // Carried from point to point as a move's lookups carry it: right for near points,
    // stale for far ones, and never a different answer.
    PlaneHint hint;
    for (auto [x, y] : MakePoints(c, job, random)) {
      double fast = map.InterpolateHeight(x, y);
      double scan = InterpolateHeightByScan(job, x, y);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(scan))
          << "trial " << trial << " at (" << x << ", " << y << "): " << fast << " vs " << scan;
      const double hinted = map.InterpolateHeight(x, y, hint);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(hinted), std::bit_cast<std::uint64_t>(scan))
          << "hinted, trial " << trial << " at (" << x << ", " << y << ")";
    }
  }
}

// The plane's cell is the scan's, with the hint and without.
TEST_P(HeightMapMatchesScan, CellIsTheScansCell) {
  const GridCase& c = GetParam();
  std::mt19937_64 random(20240602);
  for (int trial = 0; trial < 2; ++trial) {
    ProbedJob job = MakeGrid(c, random);
    HeightMap map(job, job.surface);
    PlaneHint hint;
    for (auto [x, y] : MakePoints(c, job, random)) {
      const SurfacePlane plane = map.PlaneAt(x, y);
      const testing::ScannedCell cell = testing::FindCellByScan(job, x, y);
      ASSERT_EQ(plane.column, cell.column) << "at (" << x << ", " << y << ")";
      ASSERT_EQ(plane.row, cell.row) << "at (" << x << ", " << y << ")";
      ASSERT_EQ(map.PlaneAt(x, y, hint), plane) << "hinted, at (" << x << ", " << y << ")";
    }
  }
}

// The cell-diagonal lookup against its plain reference, bit for bit: the measured
// positions play no part, so the same grids serve; the points add the grid's own lines
// and diagonals, and their neighbours a unit in the last place away.
TEST_P(HeightMapMatchesScan, CellDiagonalsBitForBit) {
  const GridCase& c = GetParam();
  std::mt19937_64 random(20240603);
  for (int trial = 0; trial < 3; ++trial) {
    ProbedJob job = MakeGrid(c, random);
    job.splitRule = SplitRule::kSurface;
    const HeightMap map(job, job.surface);
    ASSERT_EQ(map.triangles(), SurfaceTriangles::kCellDiagonal);
    std::vector<std::pair<double, double>> points = MakePoints(c, job, random);
    const GridAxis& xs = map.xAxis();
    const GridAxis& ys = map.yAxis();
    std::uniform_int_distribution<int> column(0, xs.cells()), row(0, ys.cells());
    std::uniform_real_distribution<double> across(0.0, 1.0);
    for (int k = 0; k < 600; ++k) {
      const int i = column(random);
      const int j = row(random);
      const double x = xs.Line(i);
      const double y = ys.Line(j);
      const double s = across(random);
      const double onDiagonal[] = {x + s * (xs.Line(i + 1) - x), y + s * (ys.Line(j + 1) - y)};
      for (double px : {x, std::nextafter(x, -kInf), std::nextafter(x, kInf), onDiagonal[0]}) {
        for (double py : {y, std::nextafter(y, -kInf), std::nextafter(y, kInf), onDiagonal[1]}) {
          points.emplace_back(px, py);
        }
      }
    }
    PlaneHint hint;
    for (auto [x, y] : points) {
      const double fast = map.InterpolateHeight(x, y);
      const double plain = testing::InterpolateHeightOnCellDiagonals(job, x, y);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(plain))
          << "trial " << trial << " at (" << x << ", " << y << "): " << fast << " vs " << plain;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(map.InterpolateHeight(x, y, hint)),
                std::bit_cast<std::uint64_t>(plain));
      // The plane the lookup names gives the lookup's own height.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(map.HeightOnPlane(map.PlaneAt(x, y), x, y)),
                std::bit_cast<std::uint64_t>(plain));
    }
  }
}

const GridCase kGridCases[] = {
    {"Regular4x4", 4, 4, 10, 5, 40, 35, Layout::kRegular},
    {"Regular200x200", 200, 200, -50, -20, 150, 80, Layout::kRegular},
    {"Jittered4x4", 4, 4, 10, 5, 40, 35, Layout::kJittered},
    // Grids of any count: the smallest, odd counts, one side as long as the other is short.
    {"Regular2x2", 2, 2, 0, 0, 30, 20, Layout::kRegular},
    {"Jittered2x2", 2, 2, 10, 5, 40, 35, Layout::kJittered},
    {"Jittered3x7", 3, 7, -5, 2, 25, 44, Layout::kJittered},
    {"Jittered199x2", 199, 2, -100, 10, 100, 12.5, Layout::kJittered},
    {"Scattered5x35", 5, 35, 0, 0, 40, 300, Layout::kScattered},
    {"Jittered8x20", 8, 20, 0, 0, 12.5, 300, Layout::kJittered},
    {"Jittered200x4", 200, 4, 0, 0, 400, 10, Layout::kJittered},
    {"Jittered4x200", 4, 200, 0, 0, 10, 400, Layout::kJittered},
    {"Jittered36x52", 36, 52, -3, -7, 61, 44, Layout::kJittered},
    {"Jittered200x200", 200, 200, 0, 0, 300, 200, Layout::kJittered},
    // Start above end: every point clamps to the end.
    {"JitteredReversedArea", 12, 8, 40, 35, 10, 5, Layout::kJittered},
    {"Scattered12x16", 12, 16, 0, 0, 30, 40, Layout::kScattered},
    {"Scattered200x200", 200, 200, 0, 0, 100, 100, Layout::kScattered},
    {"Repeated8x8", 8, 8, 0, 0, 30, 30, Layout::kRepeated},
    {"Repeated100x60", 100, 60, 0, 0, 30, 30, Layout::kRepeated},
    {"NonFinite16x24", 16, 24, 0, 0, 30, 50, Layout::kNonFinite},
    {"NonFinite200x200", 200, 200, 0, 0, 300, 300, Layout::kNonFinite},
};

INSTANTIATE_TEST_SUITE_P(Grids, HeightMapMatchesScan, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace orvane
