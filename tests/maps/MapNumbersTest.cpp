// Numbers in the forms each tool writes them, without the locale: a file written for a
// tool must hold the digits that tool would have written.
#include "maps/MapNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace orvane {
namespace {

struct FormCase {
  double value;
  const char* java;        // Double.toString
  const char* javaScript;  // Number.prototype.toString
  const char* dotNet;      // double.ToString(CultureInfo.InvariantCulture)
  const char* general6;    // "%g", Python's "{:g}"
  const char* general17;   // "%.17g", Qt's 'g' with 17 digits
};

TEST(MapNumbersTest, EachToolsFormOfANumber) {
  const FormCase cases[] = {
      {0.0, "0.0", "0", "0", "0", "0"},
      {-0.0, "0.0", "0", "0", "0", "0"},
      {100.0, "100.0", "100", "100", "100", "100"},
      {-0.7600000000000016, "-0.7600000000000016", "-0.7600000000000016", "-0.7600000000000016",
       "-0.76", "-0.76000000000000156"},
      {13.75, "13.75", "13.75", "13.75", "13.75", "13.75"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004", "0.30000000000000004", "0.3",
       "0.30000000000000004"},
      {0.001, "0.001", "0.001", "0.001", "0.001", "0.001"},
      {0.0001, "1.0E-4", "0.0001", "0.0001", "0.0001", "0.0001"},
      {0.00001, "1.0E-5", "0.00001", "1E-05", "1e-05", "1.0000000000000001e-05"},
      {-1.5e-7, "-1.5E-7", "-1.5e-7", "-1.5E-07", "-1.5e-07", "-1.4999999999999999e-07"},
      {1234567.0, "1234567.0", "1234567", "1234567", "1.23457e+06", "1234567"},
      {12345678.0, "1.2345678E7", "12345678", "12345678", "1.23457e+07", "12345678"},
      {1e21, "1.0E21", "1e+21", "1E+21", "1e+21", "1e+21"},
      {123456789012345680000.0, "1.2345678901234568E20", "123456789012345680000",
       "1.2345678901234568E+20", "1.23457e+20", "1.2345678901234568e+20"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.java);
    std::string java, javaScript, dotNet, general6, general17;
    AppendJavaDouble(java, c.value);
    AppendJavaScriptNumber(javaScript, c.value);
    AppendDotNetDouble(dotNet, c.value);
    AppendGeneral(general6, c.value, 6);
    AppendGeneral(general17, c.value, 17);
    EXPECT_EQ(java, c.java);
    EXPECT_EQ(javaScript, c.javaScript);
    EXPECT_EQ(dotNet, c.dotNet);
    EXPECT_EQ(general6, c.general6);
    EXPECT_EQ(general17, c.general17);
  }
}

// A desktop program runs in the user's locale, where printf and strtod may take ','
// for the decimal point: no map reading or writing goes through it.
TEST(MapNumbersTest, NumbersIgnoreACommaDecimalLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale installed";
  }
  std::string text;
  AppendGeneral(text, -1.176, 6);
  text += ' ';
  AppendJavaDouble(text, 0.5);
  text += ' ';
  AppendShown(text, 2.25);
  const std::optional<WrittenNumber> read = ReadWrittenNumber("-1.176");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "-1.176 0.5 2.25");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->value, -1.176);
}

TEST(MapNumbersTest, WrittenNumbersKeepTheirLastDigitsPlace) {
  struct Case {
    const char* text;
    std::optional<double> value;
    int decimals;
  };
  const Case cases[] = {
      {"13.75", 13.75, 2},      {"25", 25, 0},           {"-0.000000", -0.0, 6},
      {"1.0E-4", 1e-4, 5},      {"1e-05", 1e-05, 5},     {"2e3", 2000, -3},
      {".5", 0.5, 1},           {"+7.", 7, 0},           {"nan", std::nullopt, 0},
      {"1,5", std::nullopt, 0}, {" 1", std::nullopt, 0}, {"0x10", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<WrittenNumber> number = ReadWrittenNumber(c.text);
    ASSERT_EQ(number.has_value(), c.value.has_value());
    if (!number) continue;
    EXPECT_EQ(number->value, *c.value);
    EXPECT_EQ(number->decimals, c.decimals);
  }
}

}  // namespace
}  // namespace orvane
