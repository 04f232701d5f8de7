// The chords the modal reading's arcs are written as (motion/ArcChords.h), where the arc's
// ends lie closer together than single precision tells its angles apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "motion/ArcChords.h"

namespace orvane {
namespace {

std::vector<Point3> Chords(const ArcMove& arc) {
  std::vector<Point3> ends;
  ForEachArcChord(arc, [&ends](const Point3& end) { ends.push_back(end); });
  return ends;
}

// From (0.1, 10) about (5.1, 10), the end `gap` along the circle: ahead of the start for
// G2 (up, towards the centre's top), behind it for G3.
ArcMove ArcEndingAlong(double gap, bool clockwise) {
  ArcMove arc;
  arc.from[0] = 0.1;
  arc.from[1] = 10.0;
  const double angle = gap / 5.0;
  arc.to[0] = 5.1 - 5.0 * std::cos(angle);
  arc.to[1] = 10.0 + 5.0 * std::sin(angle);
  arc.centerOffsetFirst = 5.0;
  arc.clockwise = clockwise;
  return arc;
}

TEST(ArcChords, EndsCloserThanSinglePrecisionTellApartStillSweepTheirArc) {
  struct Case {
    const char* name;
    double gap;
    bool clockwise;
    bool aroundTheCircle;
  };
  const Case cases[] = {
      // A bug once cut the nearly full circle as one chord: its angles are equal in
      // single precision, as those of a tiny arc are.
      {"a tiny arc, one chord", 1e-9, true, false},
      {"nearly a full circle, around it", 1e-9, false, true},
      {"a short arc of 0.0003", 0.0003, true, false},
      {"a circle but for 0.0003", 0.0003, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArcMove arc = ArcEndingAlong(c.gap, c.clockwise);
    const std::vector<Point3> ends = Chords(arc);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back().x, arc.to[0]);
    EXPECT_EQ(ends.back().y, arc.to[1]);
    double farthest = 0.0;
    for (const Point3& end : ends) farthest = std::max(farthest, end.x - arc.from[0]);
    if (c.aroundTheCircle) {
      EXPECT_GT(ends.size(), 300u);
      EXPECT_NEAR(farthest, 10.0, 0.001);  // the circle's far side
    } else {
      EXPECT_EQ(ends.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace orvane
