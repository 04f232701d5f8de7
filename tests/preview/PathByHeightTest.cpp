// The compensated path drawn over the stretched surface: only the height the
// compensation added is stretched, and the colours follow that height.
#include <gtest/gtest.h>

#include <vector>

#include "preview/HeightColours.h"
#include "preview/PathByHeight.h"
#include "preview/SurfacePreview.h"
#include "support/ProbedJob.h"

namespace orvane {
namespace {

using testing::ProbedJob;

// A surface rising 0.01 per unit along X from 0 at X = 0 to 0.5 at X = 50.
ProbedJob TiltedJob() {
  ProbedJob job = MakeStartJob("");
  job.xEnd = 50;
  job.yEnd = 20;
  job.xPoints = 3;
  job.yPoints = 2;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) job.surface.grid.at(c, r) = {25.0 * c, 20.0 * r, 0.01 * 25.0 * c};
  }
  return job;
}

TEST(PathByHeightTest, TheProgramsOwnHeightsKeepTheirSize) {
  const ProbedJob job = TiltedJob();
  const SurfacePreview surface(job, testing::SharedSurface(job), {}, "mm");
  // A cut at -1 from X 10 to X 40, then a retract to 5 at X 40: as Run wrote them, each Z
  // with the surface's height there added.
  const std::vector<SegmentRecord> written = {
      {10, 5, -1 + 0.1f, 40, 5, -1 + 0.4f},
      {40, 5, -1 + 0.4f, 40, 5, 5 + 0.4f},
  };
  PathOnSurface path;
  LiftPathOntoSurface(written, surface.heights(), 100.0, surface.range(), false, path);
  ASSERT_EQ(path.records.size(), 2u);
  EXPECT_TRUE(path.colours.empty());
  // Heights added: 0.1 and 0.4, stretched a hundredfold; the depth below the surface and
  // the retract's 6 units stay.
  EXPECT_NEAR(path.records[0].z1, -1 + 10.0, 1e-4);
  EXPECT_NEAR(path.records[0].z2, -1 + 40.0, 1e-4);
  EXPECT_NEAR(path.records[1].z2 - path.records[1].z1, 6.0, 1e-4);
  EXPECT_EQ(path.records[0].x2, 40.0f);

  LiftPathOntoSurface(written, surface.heights(), 1.0, surface.range(), true, path);
  EXPECT_EQ(path.records[0].z2, written[0].z2);  // at true scale drawn as written
  ASSERT_EQ(path.colours.size(), 12u);
  auto colourAt = [&](std::size_t point) {
    return Rgb{path.colours[3 * point], path.colours[3 * point + 1], path.colours[3 * point + 2]};
  };
  EXPECT_EQ(colourAt(0), HeightColour(0.2));  // 0.1 of the range 0 .. 0.5
  EXPECT_EQ(colourAt(1), HeightColour(0.8));
  EXPECT_EQ(colourAt(3), HeightColour(0.8));  // the retract: the same place, the same colour
}

}  // namespace
}  // namespace orvane
