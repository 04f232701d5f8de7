// The probing sizes in the units of the program that probes with them.
#include "job/ProbingSizes.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// The sizes of a job, or of a program, in one row.
struct Sizes {
  double clearance, depth, feed, seekFeed, latch, rapidRate, xOffset, yOffset;
};

TEST(ProbingSizesTest, ConvertedExactlyOrTheOtherUnitsDefaults) {
  using enum LengthUnits;
  struct Case {
    const char* name;
    std::optional<LengthUnits> sizesIn;  // the job's sizes' units
    Sizes job;
    std::optional<LengthUnits> program;
    Sizes expected;
    const char* said;
  };
  const double mm = 1.0 / 25.4;
  const Sizes mmDefaults{2, 4, 10, 60, 0.2, 1000, 0, 0};
  const Sizes inchDefaults{0.1, 0.2, 0.4, 2, 0.008, 40, 0, 0};
  const Case cases[] = {
      {"the program's own units",
       kMillimetres,
       {3, 5, 20, 50, 0.3, 2000, 1.5, -2},
       kMillimetres,
       {3, 5, 20, 50, 0.3, 2000, 1.5, -2},
       "as set"},
      {"units not known: as they stand",
       kMillimetres,
       {3, 5, 20, 50, 0.3, 2000, 1.5, -2},
       std::nullopt,
       {3, 5, 20, 50, 0.3, 2000, 1.5, -2},
       "as set"},
      {"millimetre defaults for an inch program", kMillimetres, mmDefaults, kInches, inchDefaults,
       "the inch defaults: clearance, depth, feed, seek feed, latch, rapid rate"},
      {"inch defaults for a millimetre program", kInches, inchDefaults, kMillimetres, mmDefaults,
       "the mm defaults: clearance, depth, feed, seek feed, latch, rapid rate"},
      {"sizes chosen, converted",
       kMillimetres,
       {3, 5, 20, 50, 0.3, 2000, 1.5, -2},
       kInches,
       {3 * mm, 5 * mm, 20 * mm, 50 * mm, 0.3 * mm, 2000 * mm, 1.5 * mm, -2 * mm},
       "converted from mm: clearance, depth, feed, seek feed, latch, rapid rate, probe offset"},
      {"some chosen, some defaults",
       kMillimetres,
       {2, 5, 10, 60, 0.25, 1000, 0, 0},
       kInches,
       {0.1, 5 * mm, 0.4, 2, 0.25 * mm, 40, 0, 0},
       "the inch defaults: clearance, feed, seek feed, rapid rate; converted from mm: depth, "
       "latch"},
      {"inch sizes for a millimetre program",
       kInches,
       {0.25, 0.5, 2, 1, 0.01, 50, 0.5, 0},
       kMillimetres,
       {6.35, 12.7, 50.8, 25.4, 0.254, 1270, 12.7, 0},
       "converted from inch: clearance, depth, feed, seek feed, latch, rapid rate, probe offset"},
      // A settings file from before the units were kept: its sizes were always taken in
      // each program's units, and started from the millimetre defaults.
      {"not recorded, at the old defaults",
       std::nullopt,
       {2, 4, 10, 60, 0.2, 1000, 1, 1},
       kInches,
       {0.1, 0.2, 0.4, 2, 0.008, 40, 1, 1},
       "the inch defaults: clearance, depth, feed, seek feed, latch, rapid rate"},
      {"not recorded, chosen",
       std::nullopt,
       {0.15, 0.3, 5, 1.5, 0.01, 30, 1, 1},
       kInches,
       {0.15, 0.3, 5, 1.5, 0.01, 30, 1, 1},
       "as set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings job;
    job.sizesUnits = c.sizesIn;
    job.probeClearance = c.job.clearance;
    job.probeDepth = c.job.depth;
    job.probeFeed = c.job.feed;
    job.seekFeed = c.job.seekFeed;
    job.latchDistance = c.job.latch;
    job.rapidRate = c.job.rapidRate;
    job.xOffset = c.job.xOffset;
    job.yOffset = c.job.yOffset;
    const ProbingSizes got = SizesIn(job, c.program);
    EXPECT_DOUBLE_EQ(got.clearance, c.expected.clearance);
    EXPECT_DOUBLE_EQ(got.depth, c.expected.depth);
    EXPECT_DOUBLE_EQ(got.feed, c.expected.feed);
    EXPECT_DOUBLE_EQ(got.seekFeed, c.expected.seekFeed);
    EXPECT_DOUBLE_EQ(got.latch, c.expected.latch);
    EXPECT_DOUBLE_EQ(got.rapidRate, c.expected.rapidRate);
    EXPECT_DOUBLE_EQ(got.xOffset, c.expected.xOffset);
    EXPECT_DOUBLE_EQ(got.yOffset, c.expected.yOffset);
    EXPECT_EQ(got.said, c.said);
    EXPECT_EQ(got.asSet, std::string_view(c.said) == "as set");

    // The job written from them says so: the sizes and their units are the program's.
    const JobSettings converted = JobWithSizesIn(job, c.program);
    EXPECT_DOUBLE_EQ(converted.probeClearance, c.expected.clearance);
    EXPECT_DOUBLE_EQ(converted.seekFeed, c.expected.seekFeed);
    EXPECT_DOUBLE_EQ(converted.latchDistance, c.expected.latch);
    EXPECT_DOUBLE_EQ(converted.rapidRate, c.expected.rapidRate);
    EXPECT_DOUBLE_EQ(converted.xOffset, c.expected.xOffset);
    EXPECT_EQ(converted.sizesUnits.get(), c.program ? c.program : c.sizesIn);
  }
}

}  // namespace
}  // namespace orvane
