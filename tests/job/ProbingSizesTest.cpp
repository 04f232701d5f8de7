// The probing sizes in the units of the program that probes with them.
#include "job/ProbingSizes.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

TEST(ProbingSizesTest, ConvertedExactlyOrTheOtherUnitsDefaults) {
  using enum LengthUnits;
  struct Case {
    const char* name;
    std::optional<LengthUnits> sizesIn;  // the job's sizes' units
    double clearance, depth, feed, xOffset, yOffset;
    std::optional<LengthUnits> program;
    ProbingSizes expected;
  };
  const double mm = 1.0 / 25.4;
  const Case cases[] = {
      {"the program's own units",
       kMillimetres,
       3,
       5,
       20,
       1.5,
       -2,
       kMillimetres,
       {1.5, -2, 3, 5, 20, "as set", true}},
      {"units not known: as they stand",
       kMillimetres,
       3,
       5,
       20,
       1.5,
       -2,
       std::nullopt,
       {1.5, -2, 3, 5, 20, "as set", true}},
      {"millimetre defaults for an inch program",
       kMillimetres,
       2,
       4,
       10,
       0,
       0,
       kInches,
       {0, 0, 0.1, 0.2, 0.4, "the inch defaults: clearance, depth, feed", false}},
      {"inch defaults for a millimetre program",
       kInches,
       0.1,
       0.2,
       0.4,
       0,
       0,
       kMillimetres,
       {0, 0, 2, 4, 10, "the mm defaults: clearance, depth, feed", false}},
      {"sizes chosen, converted",
       kMillimetres,
       3,
       5,
       20,
       1.5,
       -2,
       kInches,
       {1.5 * mm, -2 * mm, 3 * mm, 5 * mm, 20 * mm,
        "converted from mm: clearance, depth, feed, probe offset", false}},
      {"some chosen, some defaults",
       kMillimetres,
       2,
       5,
       10,
       0,
       0,
       kInches,
       {0, 0, 0.1, 5 * mm, 0.4, "the inch defaults: clearance, feed; converted from mm: depth",
        false}},
      {"inch sizes for a millimetre program",
       kInches,
       0.25,
       0.5,
       2,
       0.5,
       0,
       kMillimetres,
       {12.7, 0, 6.35, 12.7, 50.8, "converted from inch: clearance, depth, feed, probe offset",
        false}},
      // A settings file from before the units were kept: its sizes were always taken in
      // each program's units, and started from the millimetre defaults.
      {"not recorded, at the old defaults",
       std::nullopt,
       2,
       4,
       10,
       1,
       1,
       kInches,
       {1, 1, 0.1, 0.2, 0.4, "the inch defaults: clearance, depth, feed", false}},
      {"not recorded, chosen",
       std::nullopt,
       0.15,
       0.3,
       5,
       1,
       1,
       kInches,
       {1, 1, 0.15, 0.3, 5, "as set", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings job;
    job.sizesUnits = c.sizesIn;
    job.probeClearance = c.clearance;
    job.probeDepth = c.depth;
    job.probeFeed = c.feed;
    job.xOffset = c.xOffset;
    job.yOffset = c.yOffset;
    const ProbingSizes got = SizesIn(job, c.program);
    EXPECT_DOUBLE_EQ(got.clearance, c.expected.clearance);
    EXPECT_DOUBLE_EQ(got.depth, c.expected.depth);
    EXPECT_DOUBLE_EQ(got.feed, c.expected.feed);
    EXPECT_DOUBLE_EQ(got.xOffset, c.expected.xOffset);
    EXPECT_DOUBLE_EQ(got.yOffset, c.expected.yOffset);
    EXPECT_EQ(got.said, c.expected.said);
    EXPECT_EQ(got.asSet, c.expected.asSet);

    // The job written from them says so: the sizes and their units are the program's.
    const JobSettings converted = JobWithSizesIn(job, c.program);
    EXPECT_DOUBLE_EQ(converted.probeClearance, c.expected.clearance);
    EXPECT_DOUBLE_EQ(converted.xOffset, c.expected.xOffset);
    EXPECT_EQ(converted.sizesUnits.get(), c.program ? c.program : c.sizesIn);
  }
}

}  // namespace
}  // namespace orvane
