// Joining the pieces of a path that a view cannot tell apart: straight runs become one
// piece, turns and colour changes beyond the tolerance stay, pieces that do not continue
// each other are never joined, and every point left out lies within the tolerance of
// the piece that replaced it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "preview/PathThinning.h"

namespace orvane {
namespace {

struct Point {
  float x, y, z;
};

// Connected pieces through `points`, uncoloured.
std::vector<SegmentRecord> Chain(const std::vector<Point>& points) {
  std::vector<SegmentRecord> records;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const Point& a = points[k - 1];
    const Point& b = points[k];
    records.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
  }
  return records;
}

// `count` pieces of 0.1 along X from the origin.
std::vector<Point> Straight(int count) {
  std::vector<Point> points;
  for (int k = 0; k <= count; ++k) points.push_back({0.1f * static_cast<float>(k), 0, 0});
  return points;
}

PathOnSurface Thinned(const std::vector<SegmentRecord>& records,
                      const std::vector<std::uint8_t>& colours, double distance, int colour) {
  PathOnSurface out;
  ThinPath(records, colours, {distance, colour}, out);
  return out;
}

TEST(PathThinningTest, AStraightRunBecomesOnePieceFromItsStartToItsEnd) {
  const PathOnSurface out = Thinned(Chain(Straight(100)), {}, 0.01, 0);
  ASSERT_EQ(out.records.size(), 1u);
  EXPECT_EQ(out.records[0].x1, 0.0f);
  EXPECT_EQ(out.records[0].x2, 0.1f * 100.0f);
  EXPECT_TRUE(out.colours.empty());
}

TEST(PathThinningTest, APointStaysWhereThePathLeavesTheToleranceOfTheJoinedPiece) {
  struct Case {
    const char* name;
    Point middle;  // between (0, 0, 0) and (2, 0, 0)
    std::size_t pieces;
  };
  const Case cases[] = {
      {"a bump within the tolerance", {1, 0.009f, 0}, 1},
      {"a bump beyond it", {1, 0.011f, 0}, 2},
      {"a bump in Z beyond it", {1, 0, -0.011f}, 2},
      // On the line of the joined piece but past its end: a move there and back.
      {"past the end and back", {2.5f, 0, 0}, 2},
      {"a corner", {1, 1, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathOnSurface out = Thinned(Chain({{0, 0, 0}, c.middle, {2, 0, 0}}), {}, 0.01, 0);
    ASSERT_EQ(out.records.size(), c.pieces);
    if (c.pieces == 2) {
      EXPECT_EQ(out.records[0].x2, c.middle.x);
    }
  }
  // Towards a point at infinity no distance can be worked out: nothing is left out.
  const float far = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Thinned(Chain({{0, 0, 0}, {1, 0, 0}, {far, 0, 0}}), {}, 0.01, 0).records.size(), 2u);
}

TEST(PathThinningTest, PiecesThatDoNotContinueEachOtherStaySeparate) {
  std::vector<SegmentRecord> records = Chain(Straight(3));
  // The second piece starts a hair away from where the first ended.
  records[1].x1 = std::nextafter(records[1].x1, 1.0f);
  const PathOnSurface out = Thinned(records, {}, 0.5, 0);
  ASSERT_EQ(out.records.size(), 2u);
  EXPECT_EQ(out.records[0].x2, records[0].x2);
  EXPECT_EQ(out.records[1].x1, records[1].x1);
}

TEST(PathThinningTest, ColoursJoinWhileTheyChangeEvenlyAndStayWhereTheyTurn) {
  struct Case {
    const char* name;
    std::uint8_t middle;  // red at the middle point of two pieces from red 0 to 100
    bool sameAtTheJoint;  // the second piece starts in the colour the first ended
    std::size_t pieces;
  };
  const Case cases[] = {
      {"evenly", 50, true, 1},
      {"within the tolerance", 53, true, 1},
      {"beyond it", 54, true, 2},
      {"another colour where they meet", 50, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SegmentRecord> records = Chain(Straight(2));
    const std::uint8_t second =
        c.sameAtTheJoint ? c.middle : static_cast<std::uint8_t>(c.middle + 1);
    const std::vector<std::uint8_t> colours = {0, 9, 9, c.middle, 9, 9, second, 9, 9, 100, 9, 9};
    const PathOnSurface out = Thinned(records, colours, 0.01, 3);
    ASSERT_EQ(out.records.size(), c.pieces);
    ASSERT_EQ(out.colours.size(), c.pieces * 6);
    EXPECT_EQ(out.colours.front(), 0);
    EXPECT_EQ(out.colours[out.colours.size() - 3], 100);
  }
}

TEST(PathThinningTest, NoMoreThanTheLargestNumberOfPiecesIsJoined) {
  const int count = 3 * static_cast<int>(kMaxJoinedPieces) + 10;
  const PathOnSurface out = Thinned(Chain(Straight(count)), {}, 0.01, 0);
  ASSERT_EQ(out.records.size(), 4u);
  for (std::size_t k = 1; k < out.records.size(); ++k) {
    EXPECT_EQ(out.records[k].x1, out.records[k - 1].x2) << "a gap after piece " << k - 1;
  }
}

// A wavy finishing pass: rows of short pieces over a surface, each row a run, the rows
// joined by a step over. The pieces left are a chain of the path's own points, in its
// order, and every point left out lies within the tolerance of the piece over it.
TEST(PathThinningTest, EveryPointLeftOutLiesWithinTheToleranceOfItsPiece) {
  std::vector<Point> points;
  for (int row = 0; row < 6; ++row) {
    for (int step = 0; step <= 400; ++step) {
      const float x = 0.05f * static_cast<float>(row % 2 == 0 ? step : 400 - step);
      const float y = 0.5f * static_cast<float>(row);
      points.push_back({x, y + 0.02f * std::sin(x * 3.0f), 0.3f * std::sin(x) * std::cos(y)});
    }
  }
  const std::vector<SegmentRecord> records = Chain(points);
  const double tolerance = 0.004;
  const PathOnSurface out = Thinned(records, {}, tolerance, 0);
  EXPECT_LT(out.records.size(), records.size() / 4);
  EXPECT_GT(out.records.size(), 12u);

  std::size_t at = 0;  // index in `points` of the start of the piece looked at
  for (const SegmentRecord& piece : out.records) {
    ASSERT_EQ(piece.x1, points[at].x);
    ASSERT_EQ(piece.y1, points[at].y);
    std::size_t end = at + 1;
    while (end < points.size() &&
           !(points[end].x == piece.x2 && points[end].y == piece.y2 && points[end].z == piece.z2)) {
      ++end;
    }
    ASSERT_LT(end, points.size()) << "a piece ends off the path";
    for (std::size_t k = at + 1; k < end; ++k) {
      // Distance from the point to the piece, in double precision on its own.
      auto d = [](float v) { return static_cast<double>(v); };
      const double ax = d(piece.x1), ay = d(piece.y1), az = d(piece.z1);
      const double bx = d(piece.x2) - ax, by = d(piece.y2) - ay, bz = d(piece.z2) - az;
      const double px = d(points[k].x) - ax, py = d(points[k].y) - ay, pz = d(points[k].z) - az;
      const double length2 = bx * bx + by * by + bz * bz;
      const double t = std::fmin(1.0, std::fmax(0.0, (px * bx + py * by + pz * bz) / length2));
      const double distance = std::hypot(px - t * bx, py - t * by, pz - t * bz);
      EXPECT_LE(distance, tolerance) << "point " << k;
    }
    at = end;
  }
  EXPECT_EQ(at, points.size() - 1) << "the pieces stop before the path's end";
}

}  // namespace
}  // namespace orvane
