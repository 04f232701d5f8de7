#include "compensate/SurfaceSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "support/ProbedJob.h"
#include "support/ReferenceSplit.h"
#include "support/SurfaceShape.h"

namespace orvane {
namespace {

using testing::ProbedJob;
using testing::SurfaceShape;

// A job probed over `shape` with the surface split's surface, which the split cuts along.
ProbedJob SurfaceSplitJob(const SurfaceShape& shape) {
  ProbedJob job = testing::MakeProbedJob(shape);
  job.splitRule = SplitRule::kSurface;
  return job;
}

struct Move {
  Point3 from;
  Point3 to;
};

// Where along the move (0 at its start, 1 at its end) the point nearest (x, y) lies.
double ParameterAlong(const Move& move, double x, double y) {
  const double dx = move.to.x - move.from.x;
  const double dy = move.to.y - move.from.y;
  return ((x - move.from.x) * dx + (y - move.from.y) * dy) / (dx * dx + dy * dy);
}

// Splits `move` and checks what holds for every move: each point on the move, with the
// programmed Z of its place, the last one the end exactly with the lookup's height, and
// no two points one after the other at one X, Y (a vertical step within the move).
// Returns the largest difference, over dense samples of every piece that moves in X or
// Y, between the straight piece and the programmed Z plus the lookup at the sample.
double SplitAndMeasure(SurfaceSplitter& splitter, const HeightMap& heights, const Move& move,
                       std::vector<SurfacePoint>* result = nullptr) {
  constexpr int kSamples = 64;
  constexpr double kNearEnd = 1e-8;  // along the piece in X, Y
  const double startZ = move.from.z + heights.InterpolateHeight(move.from.x, move.from.y);
  const std::vector<SurfacePoint>& points = splitter.Split(move.from, startZ, move.to);
  if (result != nullptr) *result = points;
  EXPECT_FALSE(points.empty());
  if (points.empty()) return 0;
  const SurfacePoint& end = points.back();
  EXPECT_EQ(end.x, move.to.x);
  EXPECT_EQ(end.y, move.to.y);
  EXPECT_EQ(end.z, move.to.z);
  EXPECT_EQ(end.height, heights.InterpolateHeight(move.to.x, move.to.y));

  const double dx = move.to.x - move.from.x;
  const double dy = move.to.y - move.from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) {
    EXPECT_EQ(points.size(), 1u);  // along Z alone the height does not change
    return 0;
  }
  for (std::size_t k = 1; k < points.size(); ++k) {
    EXPECT_FALSE(points[k].x == points[k - 1].x && points[k].y == points[k - 1].y)
        << "a step at (" << points[k].x << ", " << points[k].y << ")";
  }
  double departure = 0;
  SurfacePoint previous{move.from.x, move.from.y, move.from.z, startZ - move.from.z};
  for (const SurfacePoint& point : points) {
    const double t = ParameterAlong(move, point.x, point.y);
    EXPECT_GE(t, -1e-12);
    EXPECT_LE(t, 1 + 1e-12);
    EXPECT_NEAR(((point.x - move.from.x) * dy - (point.y - move.from.y) * dx) / length, 0, 1e-9);
    EXPECT_NEAR(point.z, move.from.z + t * (move.to.z - move.from.z), 1e-9);
    if (point.x != previous.x || point.y != previous.y) {
      const double z0 = previous.z + previous.height;
      const double z1 = point.z + point.height;
      // Evenly spaced, and just inside either end, where a crossing placed by the
      // geometry rather than by the lookup's own decision would show.
      const double pieceLength = std::hypot(point.x - previous.x, point.y - previous.y);
      const double nearEnd = std::min(0.25, kNearEnd / pieceLength);
      for (int k = 0; k <= kSamples; ++k) {
        const double s = k == 0          ? nearEnd
                         : k == kSamples ? 1 - nearEnd
                                         : static_cast<double>(k) / kSamples;
        const double x = previous.x + s * (point.x - previous.x);
        const double y = previous.y + s * (point.y - previous.y);
        const double programmed =
            move.from.z + ParameterAlong(move, x, y) * (move.to.z - move.from.z);
        const double expected = programmed + heights.InterpolateHeight(x, y);
        departure = std::max(departure, std::abs(z0 + s * (z1 - z0) - expected));
      }
    }
    previous = point;
  }
  return departure;
}

// Moves of every kind over the area and beyond it: at random, in every direction, along
// the grid's lines and along measured ones, along 45-degree lines and cell diagonals
// from grid points, and from grid point to grid point through cell corners.
std::vector<Move> MakeMoves(const ProbedJob& job, const HeightMap& heights) {
  std::vector<Move> moves;
  std::mt19937 random(7);
  const double w = job.xEnd;
  const double d = job.yEnd;
  std::uniform_real_distribution<double> aroundX(-10, w + 10);
  std::uniform_real_distribution<double> aroundY(-10, d + 10);
  std::uniform_real_distribution<double> depth(-2, 0);
  for (int k = 0; k < 150; ++k) {
    moves.push_back({{aroundX(random), aroundY(random), depth(random)},
                     {aroundX(random), aroundY(random), depth(random)}});
  }
  for (int k = 0; k < 24; ++k) {
    const double angle = k * std::numbers::pi / 12;
    const Point3 centre{w / 2, d / 2, -1};
    const double reach = w + d;  // out beyond the edges
    moves.push_back(
        {centre, {centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle), -1.5}});
  }
  const GridAxis& xs = heights.xAxis();
  const GridAxis& ys = heights.yAxis();
  for (int k = 0; k <= xs.cells(); ++k) {
    const double x = xs.Line(k);
    moves.push_back({{x, -5, -1}, {x, d + 5, -1}});
    moves.push_back({{x, d + 5, -1}, {x, -5, -1.2}});
  }
  for (int k = 0; k <= ys.cells(); ++k) {
    const double y = ys.Line(k);
    moves.push_back({{-5, y, -1}, {w + 5, y, -1}});
    moves.push_back({{w + 5, y, -1}, {-5, y, -0.8}});
  }
  for (int i = 0; i < xs.cells(); ++i) {
    for (int j = 0; j < ys.cells(); ++j) {
      // Along a cell's diagonal, and through it from its corners' neighbours.
      moves.push_back({{xs.Line(i), ys.Line(j), -1}, {xs.Line(i + 1), ys.Line(j + 1), -1.1}});
      moves.push_back({{xs.Line(i + 1), ys.Line(j), -1}, {xs.Line(i), ys.Line(j + 1), -1}});
    }
  }
  const int nx = job.xPoints;
  const int ny = job.yPoints;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const Point3& p = job.surface.grid.at(i, j);
      const double reach = 7.5;
      moves.push_back({{p.x, -3, -1}, {p.x, d + 3, -1}});  // along a measured column
      moves.push_back({{-3, p.y, -1}, {w + 3, p.y, -1}});
      for (auto [ux, uy] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
        moves.push_back({{p.x, p.y, -1}, {p.x + ux * reach, p.y + uy * reach, -1.25}});
        moves.push_back({{p.x - ux * reach, p.y - uy * reach, -1}, {p.x, p.y, -1}});
      }
      const Point3& q = job.surface.grid.at((i + 3) % nx, (j + 2) % ny);
      moves.push_back({{p.x, p.y, -1}, {q.x, q.y, -1.1}});
      const Point3& diagonal =
          job.surface.grid.at(std::min(i + 2, nx - 1), std::min(j + 2, ny - 1));
      moves.push_back({{p.x, p.y, -1}, {diagonal.x, diagonal.y, -1}});
    }
  }
  return moves;
}

TEST(SurfaceSplitTest, WrittenPathEqualsTheLookup) {
  struct Case {
    const char* name;
    SurfaceShape surface;
  };
  const Case cases[] = {
      // Spacings differ: the 45-degree line is not the cells' diagonal (where the fixed
      // split's surface steps).
      {"regular 12 x 8 over 55 x 40", {12, 8, 55, 40, 0.0, 0.5, 3}},
      {"jittered 12 x 8 over 55 x 40", {12, 8, 55, 40, 0.2, 0.5, 4}},
      {"regular square cells", {10, 10, 30, 30, 0.0, 0.5, 5}},
      {"jittered, long and narrow", {20, 6, 100, 10, 0.2, 0.3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProbedJob job = SurfaceSplitJob(c.surface);
    const HeightMap heights(job, job.surface);
    SurfaceSplitter splitter(heights);
    double departure = 0;
    for (const Move& move : MakeMoves(job, heights)) {
      departure = std::max(departure, SplitAndMeasure(splitter, heights, move));
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "move (" << move.from.x << ", " << move.from.y << ") to (" << move.to.x
                      << ", " << move.to.y << ")";
        return;
      }
    }
    EXPECT_LT(departure, 1e-6);
  }
}

// The split walks each move once; the reference collects every place first, sorts them
// and makes each step over all of them. Both must give the same points, bit for bit, for
// every kind of move, from the start's own height, from another one and from none; short
// moves (an arc's chords) within a cell and across its boundaries among them.
TEST(SurfaceSplitTest, OnePassEqualsTheReferenceBitForBit) {
  const SurfaceShape surfaces[] = {
      {12, 8, 55, 40, 0.0, 0.5, 3},
      {12, 8, 55, 40, 0.2, 0.5, 4},
      {10, 10, 30, 30, 0.0, 0.5, 5},
      {20, 6, 100, 10, 0.2, 0.3, 6},
  };
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  for (const SurfaceShape& surface : surfaces) {
    SCOPED_TRACE(surface.seed);
    const ProbedJob job = SurfaceSplitJob(surface);
    const HeightMap heights(job, job.surface);
    SurfaceSplitter splitter(heights);
    testing::ReferenceSplitter reference(heights);
    std::vector<Move> moves = MakeMoves(job, heights);
    // Chords of circles around every grid point, as an arc is written.
    for (int i = 0; i < job.xPoints; ++i) {
      for (int j = 0; j < job.yPoints; ++j) {
        const Point3& p = job.surface.grid.at(i, j);
        constexpr int kChords = 40;
        const double radius = 0.37 + 0.05 * ((i + j) % 5);
        for (int k = 0; k < kChords; ++k) {
          const double a0 = 2 * std::numbers::pi * k / kChords;
          const double a1 = 2 * std::numbers::pi * (k + 1) / kChords;
          moves.push_back({{p.x + radius * std::cos(a0), p.y + radius * std::sin(a0), -1},
                           {p.x + radius * std::cos(a1), p.y + radius * std::sin(a1), -1.01}});
        }
      }
    }
    for (const Move& move : moves) {
      const double own = move.from.z + heights.InterpolateHeight(move.from.x, move.from.y);
      for (const double writtenZ : {own, own + 0.25, own + 3e-7, kUnset}) {
        const std::vector<SurfacePoint> expected = reference.Split(move.from, writtenZ, move.to);
        const std::vector<SurfacePoint>& points = splitter.Split(move.from, writtenZ, move.to);
        bool same = points.size() == expected.size();
        for (std::size_t k = 0; same && k < points.size(); ++k) {
          same = bits(points[k].x) == bits(expected[k].x) &&
                 bits(points[k].y) == bits(expected[k].y) &&
                 bits(points[k].z) == bits(expected[k].z) &&
                 bits(points[k].height) == bits(expected[k].height);
        }
        if (!same) {
          ADD_FAILURE() << "move (" << move.from.x << ", " << move.from.y << ") to (" << move.to.x
                        << ", " << move.to.y << "), written Z " << writtenZ << ": " << points.size()
                        << " points, the reference " << expected.size();
          return;
        }
      }
    }
  }
}

// A 4 x 4 grid over 30 x 30 whose second column was measured 1 to the right above its
// first row: the corners stand at the grid points all the same.
ProbedJob ShiftedColumnJob() {
  ProbedJob job = SurfaceSplitJob({4, 4, 30, 30, 0.0, 0.5, 9});
  for (int j = 1; j < 4; ++j) job.surface.grid.at(1, j).x = 11;
  return job;
}

// Heights of one plane at the grid points, the measured positions off them.
ProbedJob PlaneJob() {
  ProbedJob job = SurfaceSplitJob({12, 8, 55, 40, 0.2, 0, 1});
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 8; ++j) {
      job.surface.grid.at(i, j).z = 0.01 * (5.0 * i) - 0.02 * (40.0 / 7 * j) + 0.3;
    }
  }
  return job;
}

TEST(SurfaceSplitTest, PieceCounts) {
  struct Case {
    const char* name;
    ProbedJob job;
    Move move;
    std::size_t points;
  };
  const ProbedJob bumpy = SurfaceSplitJob({12, 8, 55, 40, 0.0, 0.5, 3});  // cells 5 x 5.714
  const Case cases[] = {
      {"flat surface, long move beyond every edge",
       SurfaceSplitJob({12, 8, 55, 40, 0.2, 0, 1}),
       {{-20, -30, -1}, {80, 70, -2}},
       1},
      {"one plane inside the area, across many cells", PlaneJob(), {{1, 1, -1}, {54, 39, -1}}, 1},
      {"one plane, leaving the area: bends at the edge",
       PlaneJob(),
       {{50, 20, -1}, {70, 20, -1}},
       2},
      {"beyond a corner, clamped in both axes", bumpy, {{60, 45, -1}, {90, 80, -1}}, 1},
      {"within one triangle", bumpy, {{1, 3, -1}, {2, 4.5, -1.5}}, 1},
      {"along Z alone", bumpy, {{7, 7, -1}, {7, 7, -3}}, 1},
      // Along the row a little up from the low corner: the diagonal is crossed at X
      // 0.875, past the 45-degree line at X 1 where the fixed split's surface steps.
      {"across the diagonal: a bend", bumpy, {{0.5, 1, -1}, {4.5, 1, -1}}, 2},
      {"two cells: a bend at each diagonal and at the column line between",
       bumpy,
       {{0.5, 1, -1}, {9.5, 1, -1}},
       4},
      {"along a cell's diagonal", bumpy, {{5, 40.0 / 7, -1}, {10, 80.0 / 7, -1}}, 1},
      {"across a measured column that is not straight: one bend at the grid line",
       ShiftedColumnJob(),
       {{5, 3, -1}, {12, 3, -1}},
       2},
      {"ending on that column", ShiftedColumnJob(), {{5, 3, -1}, {10, 3, -1}}, 1},
      {"starting on that column", ShiftedColumnJob(), {{10, 3, -1}, {5, 3, -1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeightMap heights(c.job, c.job.surface);
    SurfaceSplitter splitter(heights);
    std::vector<SurfacePoint> points;
    EXPECT_LT(SplitAndMeasure(splitter, heights, c.move, &points), 1e-9);
    EXPECT_EQ(points.size(), c.points);
  }
}

// The bend where a move crosses a diagonal: the point is where the move meets it, at
// the height both triangles give there.
TEST(SurfaceSplitTest, BendsWhereTheDiagonalIsCrossed) {
  const ProbedJob job = SurfaceSplitJob({12, 8, 55, 40, 0.0, 0.5, 3});  // cells 5 x 5.714
  const HeightMap heights(job, job.surface);
  SurfaceSplitter splitter(heights);
  const Point3 from{0.5, 1, -1};
  const std::vector<SurfacePoint> points =
      splitter.Split(from, from.z + heights.InterpolateHeight(0.5, 1), {4.5, 1, -1});
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 5 * (1 / (40.0 / 7)), 1e-12);
  EXPECT_EQ(points[0].y, 1);
  const double lower = heights.HeightOnPlane({0, 0, false}, points[0].x, points[0].y);
  const double upper = heights.HeightOnPlane({0, 0, true}, points[0].x, points[0].y);
  EXPECT_NEAR(points[0].height, lower, 1e-12);
  EXPECT_NEAR(points[0].height, upper, 1e-12);
}

// Past a grid point a hair off it, the move meets the row line, the column line and the
// next cell's diagonal within 3e-7 of one another: written with six decimals they would
// stand at one X, Y, so one point is kept of them (found by the random judge: two lines
// at one X, Y, a millionth apart in Z). A coarser resolution (the output in inches over a
// map in millimetres) keeps points apart by its own.
TEST(SurfaceSplitTest, BendsCloserThanTheLastDigitAreWrittenOnce) {
  const ProbedJob job = SurfaceSplitJob({12, 8, 55, 40, 0.0, 0.5, 3});  // cells 5 x 5.714
  const HeightMap heights(job, job.surface);
  const double row = 40.0 / 7;
  const Move move{{4, row - 1 + 3e-8, -1}, {6, row + 1 + 3e-8, -1}};
  struct Case {
    const char* name;
    double resolution;  // 0: the default
    std::size_t points;
  };
  const Case cases[] = {
      {"the sixth decimal", 0, 2},
      {"finer: every bend", 1e-9, 4},
      {"a tenth: one point of the three", 0.1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceSplitter splitter(heights);
    testing::ReferenceSplitter reference(heights);
    if (c.resolution > 0) {
      splitter.SetWrittenResolution(c.resolution);
      reference.SetWrittenResolution(c.resolution);
    }
    const double startZ = move.from.z + heights.InterpolateHeight(move.from.x, move.from.y);
    const std::vector<SurfacePoint> points = splitter.Split(move.from, startZ, move.to);
    ASSERT_EQ(points.size(), c.points);
    const double resolution = c.resolution > 0 ? c.resolution : 1e-6;
    for (std::size_t k = 1; k < points.size(); ++k) {
      EXPECT_FALSE(std::abs(points[k].x - points[k - 1].x) < resolution &&
                   std::abs(points[k].y - points[k - 1].y) < resolution);
    }
    EXPECT_EQ(reference.Split(move.from, startZ, move.to).size(), points.size());
    // What is left out bends by less than the last digit could show.
    if (c.resolution == 0) {
      EXPECT_LT(SplitAndMeasure(splitter, heights, move), 1e-6);
    }
  }
}

// Moves whose length a double cannot square: one that overflows has no place between
// its ends that can be computed, so it stays whole rather than gaining infinite points;
// one whose square underflows (found by fuzzing) is still a move and ends exactly.
TEST(SurfaceSplitTest, ExtremeLengths) {
  const ProbedJob job = SurfaceSplitJob({12, 8, 55, 40, 0.0, 0.5, 3});
  const HeightMap heights(job, job.surface);
  SurfaceSplitter splitter(heights);
  struct Case {
    const char* name;
    Move move;
    double writtenZ;
    std::size_t points;
  };
  const double consistent = -1.27 + heights.InterpolateHeight(0, 0);
  const Case cases[] = {
      {"overflowing length", {{-1e308, 7, -1}, {1e308, 7, -1}}, kUnset, 1},
      {"underflowing square", {{0, 0, -1.27}, {1.101e-299, 0, -1.27}}, consistent, 1},
      {"underflowing square, nothing written yet",
       {{0, 0, -1.27}, {1.101e-299, 0, -1.27}},
       kUnset,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SurfacePoint>& points = splitter.Split(c.move.from, c.writtenZ, c.move.to);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(points.front().y, c.move.from.y);
    EXPECT_EQ(points.back().x, c.move.to.x);
    EXPECT_EQ(points.back().height, heights.InterpolateHeight(c.move.to.x, c.move.to.y));
  }
}

TEST(SurfaceSplitTest, StartStepsOnlyFromAnotherHeight) {
  const ProbedJob job = SurfaceSplitJob({12, 8, 55, 40, 0.0, 0.5, 3});
  const HeightMap heights(job, job.surface);
  SurfaceSplitter splitter(heights);
  const Point3 from{1, 3, -1};
  const Point3 to{2, 4.5, -1};  // within one triangle
  const double startZ = from.z + heights.InterpolateHeight(from.x, from.y);
  struct Case {
    const char* name;
    double writtenZ;
    std::size_t points;
  };
  const Case cases[] = {
      {"the start's own height", startZ, 1},
      {"within half the last written digit", startZ + 4e-7, 1},
      {"after a rapid move, higher", startZ + 0.3, 2},
      {"nothing written yet", kUnset, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SurfacePoint>& points = splitter.Split(from, c.writtenZ, to);
    ASSERT_EQ(points.size(), c.points);
    if (c.points == 2) {
      EXPECT_EQ(points[0].x, from.x);
      EXPECT_EQ(points[0].y, from.y);
      EXPECT_DOUBLE_EQ(points[0].z + points[0].height, startZ);
    }
  }
}

}  // namespace
}  // namespace orvane
