#include "text/Number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

struct DecimalCase {
  const char* name;
  const char* text;
  double value;
  std::size_t consumed;
};

TEST(NumberTest, ParseDecimalReadsTheLongestLeadingNumber) {
  const DecimalCase cases[] = {
      {"plain", "1.5", 1.5, 3},
      {"negative", "-2", -2.0, 2},
      {"explicit plus", "+5", 5.0, 2},
      {"leading point", "-.5", -0.5, 3},
      {"trailing point", "5.", 5.0, 2},
      {"exponent", "1E2", 100.0, 3},
      {"lower-case exponent with sign", "2.5e-1X", 0.25, 6},
      {"exponent without digits is not read", "7E", 7.0, 1},
      {"exponent sign without digits is not read", "7e+Z", 7.0, 1},
      {"leading white space skipped", " \t 3Z", 3.0, 4},
      {"stops at a letter", "-2Z0.25F300", -2.0, 2},
      {"second point ends the number", "1..2", 1.0, 2},
      {"empty", "", 0.0, 0},
      {"no number", "NISH", 0.0, 0},
      {"lone minus", "-", 0.0, 0},
      {"lone point", ".", 0.0, 0},
      {"comma is no decimal separator", "3,5", 3.0, 1},
      {"no hexadecimal", "0X1", 0.0, 1},
      {"no infinity", "inf", 0.0, 0},
      {"no nan", "nan", 0.0, 0},
      {"underflow gives zero", "1e-400", 0.0, 6},
  };
  for (const DecimalCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t consumed = 99;
    EXPECT_EQ(ParseDecimal(c.text, &consumed), c.value);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(NumberTest, ParseDecimalOverflowGivesInfinityOfItsSign) {
  EXPECT_EQ(ParseDecimal("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDecimal("-123456e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseDecimal("0.000001e-999999999999999"), 0.0);
  EXPECT_EQ(ParseDecimal("1e308"), 1e308);
}

TEST(NumberTest, ParseDecimalIsCorrectlyRounded) {
  EXPECT_EQ(ParseDecimal("0.1"), 0.1);
  EXPECT_EQ(ParseDecimal("12.34567"), 12.34567);
  EXPECT_EQ(ParseDecimal("999999"), 999999.0);
}

TEST(NumberTest, ParseIntegerFollowsAtoi) {
  EXPECT_EQ(ParseInteger("3"), 3);
  EXPECT_EQ(ParseInteger("  -12abc"), -12);
  EXPECT_EQ(ParseInteger("+7"), 7);
  EXPECT_EQ(ParseInteger("x5"), 0);
  EXPECT_EQ(ParseInteger(""), 0);
  EXPECT_EQ(ParseInteger("1.9"), 1);
  EXPECT_EQ(ParseInteger("99999999999999999999"), 2147483647);
  EXPECT_EQ(ParseInteger("-99999999999999999999"), -2147483647 - 1);
}

TEST(NumberTest, AppendFixedMatchesPrintfInTheCLocale) {
  const double values[] = {0.0,   -0.0,  1.0,   -25.0,    12.34567, 0.00005,   0.00015, 2.5e-7,
                           -1e-7, 1e308, -1e74, 999999.0, 0.1,      1.0 / 3.0, 123.5e5, 1e-300};
  for (double value : values) {
    for (int decimals : {4, 6}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      EXPECT_EQ(FormatFixed(value, decimals), expected) << value;
    }
  }
}

TEST(NumberTest, FormattingAndParsingIgnoreACommaDecimalLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale installed";
  }
  EXPECT_EQ(FormatFixed(1.5, 4), "1.5000");
  EXPECT_EQ(ParseDecimal("1.5"), 1.5);
  std::string out;
  AppendInteger(out, -40000);
  EXPECT_EQ(out, "-40000");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace orvane
