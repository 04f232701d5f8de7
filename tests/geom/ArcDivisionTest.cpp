#include "geom/ArcDivision.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvane {
namespace {

constexpr bool kClockwise = true;
constexpr bool kCounterClockwise = false;

struct CountCase {
  const char* name;
  Point3 start;
  Point3 end;
  double i, j;
  bool clockwise;
  std::int64_t pieces;
};

// Arcs start on the positive X axis of their centre.
const CountCase kCountCases[] = {
    {"radius 1, quarter turn", {1, 0, 0}, {0, 1, 0}, -1, 0, kCounterClockwise, 91},
    {"radius 100: the chord error decides",
     {100, 0, 0},
     {0, 100, 0},
     -100,
     0,
     kCounterClockwise,
     249},
    {"radius 0.1: the circumference decides",
     {0.1, 0, 0},
     {0, 0.1, 0},
     -0.1,
     0,
     kCounterClockwise,
     62},
    {"radius 0.001: one piece", {0.001, 0, 0}, {0, 0.001, 0}, -0.001, 0, kCounterClockwise, 1},
    {"full clockwise turn, radius 10", {10, 0, 0}, {10, 0, 0}, -10, 0, kClockwise, 361},
    {"full counter-clockwise turn, radius 10",
     {10, 0, 0},
     {10, 0, 0},
     -10,
     0,
     kCounterClockwise,
     361},
    // Clockwise to the same end point goes the long way round: 269.99... degrees.
    {"radius 1, three quarters clockwise", {1, 0, 0}, {0, 1, 0}, -1, 0, kClockwise, 270},
    {"radius 1, half turn", {1, 0, 0}, {-1, 0, 0}, -1, 0, kCounterClockwise, 181},
    {"centre from J alone", {0, -1, 0}, {1, 0, 0}, 0, 1, kCounterClockwise, 91},
    {"helical quarter turn", {1, 0, 0}, {0, 1, -1}, -1, 0, kCounterClockwise, 91},
    // The end point's own distance from the centre is not used.
    {"end point off the circle", {1, 0, 0}, {0, 5, 0}, -1, 0, kCounterClockwise, 91},
    {"helical full turn: the end point over the start point",
     {10, 0, 0},
     {10, 0, -1},
     -10,
     0,
     kClockwise,
     361},
    // From a CAM program: 0.001 long about a centre 4.7 m away, so both angles round to
    // the same single-precision value. Taken as a full turn, it cut a 4.7 m circle.
    {"tiny arc far from its centre, clockwise",
     {14.394, 90.853, -1},
     {14.395, 90.853, -1},
     2179.845,
     -4132.814,
     kClockwise,
     1},
    {"tiny arc far from its centre, counter-clockwise",
     {14.395, 90.853, -1},
     {14.394, 90.853, -1},
     2179.844,
     -4132.814,
     kCounterClockwise,
     1},
    {"end point farther out at the start angle", {1, 0, 0}, {2, 0, 0}, -1, 0, kCounterClockwise, 1},
    // Degenerate arcs: the chord-error count is undefined and takes no part.
    {"no centre offsets: radius 0", {3, 4, 0}, {5, 6, 0}, 0, 0, kClockwise, 1},
    {"zero centre offsets: radius 0", {3, 4, 0}, {5, 6, 0}, 0, 0, kCounterClockwise, 1},
    {"radius below half the chord error",
     {0.0002, 0, 0},
     {0, 0.0002, 0},
     -0.0002,
     0,
     kCounterClockwise,
     1},
    {"radius so large the chord-error step is 0",
     {1e14, 0, 0},
     {0, 1e14, 0},
     -1e14,
     0,
     kCounterClockwise,
     91},
    // Its chord points, offsets rounded to single precision, would all be infinite.
    {"radius beyond single precision", {1e74, 0, 0}, {0, 1e74, 0}, -1e74, 0, kCounterClockwise, 1},
    {"infinite coordinate",
     {std::numeric_limits<double>::infinity(), 0, 0},
     {0, 1, 0},
     -1,
     0,
     kCounterClockwise,
     1},
    {"infinite centre offset",
     {1, 0, 0},
     {0, 1, 0},
     -std::numeric_limits<double>::infinity(),
     0,
     kCounterClockwise,
     1},
};

TEST(ArcDivisionTest, PieceCounts) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    ArcDivision arc = DivideArc(c.start, c.end, c.i, c.j, c.clockwise);
    EXPECT_EQ(arc.pieces, c.pieces);
  }
}

// A degenerate arc must not compute with NaN, nor convert an undefined count to an
// integer: both raise the invalid-operation flag of the floating-point unit.
TEST(ArcDivisionTest, DegenerateArcsRaiseNoInvalidOperation) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    std::feclearexcept(FE_ALL_EXCEPT);
    ArcDivision arc = DivideArc(c.start, c.end, c.i, c.j, c.clockwise);
    for (std::int64_t k = 1; k < arc.pieces; ++k) ArcChordPoint(arc, k);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
  }
}

TEST(ArcDivisionTest, ChordPointsLieOnTheCircleInTheArcsDirection) {
  struct Case {
    const char* name;
    bool clockwise;
    std::int64_t pieces;
    double side;  // sign of Y - 5 along the way
  };
  // Clockwise, the start angle goes up by 6.28318 (below 2π), so the sweep falls just
  // short of 180 degrees.
  const Case cases[] = {{"counter-clockwise", kCounterClockwise, 181, 1},
                        {"clockwise", kClockwise, 180, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A half turn from (12, 5) about (2, 5), radius 10.
    ArcDivision arc = DivideArc({12, 5, 0}, {-8, 5, 0}, -10, 0, c.clockwise);
    ASSERT_EQ(arc.pieces, c.pieces);
    double previousAngle = 0;
    for (std::int64_t k = 1; k < arc.pieces; ++k) {
      Point3 p = ArcChordPoint(arc, k);
      EXPECT_NEAR(std::hypot(p.x - 2, p.y - 5), 10, 2e-6);
      EXPECT_GT((p.y - 5) * c.side, 0);
      double angle = std::abs(std::atan2(p.y - 5, p.x - 2));
      EXPECT_GT(angle, previousAngle);
      previousAngle = angle;
    }
  }
}

// GCC 12's vectorizer once dropped this rounding when it paired the X and Y steps.
TEST(ArcDivisionTest, ChordPointsAreSinglePrecisionOffsetsFromTheCentre) {
  ArcDivision arc = DivideArc({1, 0, 0}, {0, 1, 0}, -1, 0, kCounterClockwise);
  ASSERT_EQ(arc.pieces, 91);
  Point3 p = ArcChordPoint(arc, 1);
  // t = 1/91 in single precision, the angle in double from single-precision end angles.
  const float t = 1.0F / 91.0F;
  const double angle =
      static_cast<double>(t) * static_cast<double>(static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(p.x, static_cast<double>(static_cast<float>(std::cos(angle))));
  EXPECT_EQ(p.y, static_cast<double>(static_cast<float>(std::sin(angle))));
  EXPECT_NE(p.y, std::sin(angle));  // the single-precision step is visible
}

TEST(ArcDivisionTest, HelicalArcSpreadsZEvenly) {
  ArcDivision arc = DivideArc({1, 0, 0}, {0, 1, -1}, -1, 0, kCounterClockwise);
  ASSERT_EQ(arc.pieces, 91);
  for (std::int64_t k = 1; k < arc.pieces; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(ArcChordPoint(arc, k).z, static_cast<double>(k) * -1.0 / 91.0);
  }
}

}  // namespace
}  // namespace orvane
