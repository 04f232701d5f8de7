// The exaggeration's factors: the fixed ones, the automatic one rounded down to a
// friendly number, and what is kept in the settings.
#include <gtest/gtest.h>

#include <limits>

#include "preview/HeightExaggeration.h"

namespace orvane {
namespace {

TEST(HeightExaggerationTest, AutomaticMakesTheRangeATenthOfTheAreaRoundedDown) {
  struct Case {
    const char* name;
    double heightRange;
    double areaSize;
    double factor;
  };
  const Case cases[] = {
      {"exactly fifty", 0.2, 100.0, 50.0},        // wanted 50
      {"down to twenty", 0.3, 100.0, 20.0},       // wanted 33.3
      {"down to ten", 0.05, 9.0, 10.0},           // wanted 18
      {"down to a hundred", 0.045, 50.0, 100.0},  // wanted 111
      {"down to two", 1.0, 45.0, 2.0},            // wanted 4.5
      {"already tall: never flattened", 30.0, 100.0, 1.0},
      {"a flat surface stays true", 0.0, 100.0, 1.0},
      {"no area", 0.2, 0.0, 1.0},
      {"noise on a big bed is capped", 1e-6, 1000.0, kLargestAutomaticFactor},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 100.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(AutomaticExaggeration(c.heightRange, c.areaSize), c.factor);
    EXPECT_DOUBLE_EQ(ExaggerationFactor(Exaggeration::kAutomatic, c.heightRange, c.areaSize),
                     c.factor);
  }
}

TEST(HeightExaggerationTest, FixedChoicesIgnoreTheSurface) {
  EXPECT_EQ(ExaggerationFactor(Exaggeration::kTrue, 0.2, 100.0), 1.0);
  EXPECT_EQ(ExaggerationFactor(Exaggeration::kTen, 0.2, 100.0), 10.0);
  EXPECT_EQ(ExaggerationFactor(Exaggeration::kHundred, 30.0, 100.0), 100.0);
}

TEST(HeightExaggerationTest, TheKeyStepsThroughEveryChoiceAndASettingOutOfRangeIsTrue) {
  Exaggeration choice = Exaggeration::kTrue;
  const Exaggeration order[] = {Exaggeration::kTen, Exaggeration::kHundred,
                                Exaggeration::kAutomatic, Exaggeration::kTrue};
  for (const Exaggeration next : order) {
    choice = NextExaggeration(choice);
    EXPECT_EQ(choice, next);
  }
  EXPECT_EQ(ExaggerationFromSetting(2), Exaggeration::kHundred);
  EXPECT_EQ(ExaggerationFromSetting(4), Exaggeration::kTrue);
  EXPECT_EQ(ExaggerationFromSetting(-1), Exaggeration::kTrue);
}

TEST(HeightExaggerationTest, Labels) {
  EXPECT_EQ(ExaggerationLabel(Exaggeration::kTrue), "\u00d71");
  EXPECT_EQ(ExaggerationLabel(Exaggeration::kHundred), "\u00d7100");
  EXPECT_EQ(ExaggerationLabel(Exaggeration::kAutomatic), "Auto");
  EXPECT_EQ(ExaggerationLabel(Exaggeration::kAutomatic, 50.0), "Auto \u00d750");
}

}  // namespace
}  // namespace orvane
