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
// the area, heights from `height`.
ProbedJob LatticeJob(int nx, int ny, double xStart, double yStart, double xEnd, double yEnd,
                     const std::function<double(double, double)>& height) {
  ProbedJob job;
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

// The plane's cell is the scan's, and the cell changes only at the listed boundaries:
// the splitting of moves relies on both.
TEST_P(HeightMapMatchesScan, CellChangesOnlyAtItsBoundaries) {
  const GridCase& c = GetParam();
  std::mt19937_64 random(20240602);
  constexpr std::size_t kIntervalsChecked = 250;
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
    std::uniform_real_distribution<double> anyX(std::min(c.xStart, c.xEnd) - 5,
                                                std::max(c.xStart, c.xEnd) + 5);
    std::uniform_real_distribution<double> anyY(std::min(c.yStart, c.yEnd) - 5,
                                                std::max(c.yStart, c.yEnd) + 5);
    for (bool alongX : {true, false}) {
      SCOPED_TRACE(alongX ? "columns" : "rows");
      const std::span<const double> listed = alongX ? map.ColumnBoundaries() : map.RowBoundaries();
      std::vector<double> bounds(listed.begin(), listed.end());
      ASSERT_TRUE(std::is_sorted(bounds.begin(), bounds.end()));
      ASSERT_EQ(std::adjacent_find(bounds.begin(), bounds.end()), bounds.end());
      bounds.insert(bounds.begin(), -kInf);
      bounds.push_back(kInf);
      std::uniform_int_distribution<std::size_t> pick(0, bounds.size() - 2);
      for (std::size_t n = 0; n < std::min(kIntervalsChecked, bounds.size() - 1); ++n) {
        const std::size_t k = bounds.size() <= kIntervalsChecked + 1 ? n : pick(random);
        const double low = std::max(bounds[k], -1e6);
        const double high = std::min(bounds[k + 1], 1e6);
        const double other = alongX ? anyY(random) : anyX(random);
        int first = -1;
        for (double v :
             {std::nextafter(low, kInf), low + (high - low) / 2, std::nextafter(high, -kInf)}) {
          const testing::ScannedCell cell = alongX ? testing::FindCellByScan(job, v, other)
                                                   : testing::FindCellByScan(job, other, v);
          const int index = alongX ? cell.column : cell.row;
          if (first < 0) first = index;
          ASSERT_EQ(index, first) << "between " << low << " and " << high << " at " << v;
        }
      }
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
