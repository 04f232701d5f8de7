// Values read from a line's words as LinuxCNC reads them, and the numbers a run writes.
// The exact doubles of every operator and function are judged against rs274 in
// tests/rs274/LanguageAgainstRs274Test.cpp; these cases run wherever the core does.
#include "language/Expression.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "language/NumberText.h"
#include "text/Number.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

struct Read {
  double value = 0;
  std::optional<ReadFault> fault;
};

Read ReadValue(std::string_view text) {
  SplitText split;
  SplitComments(text, split);
  ParameterStore store;
  store.Write({7, ""}, 2);
  store.Write({0, "DEPTH"}, -1.5);
  StoredParameters parameters(store);
  ValueReader reader(split.words, 0, parameters);
  Read read;
  read.value = reader.RealValue();
  read.fault = reader.fault();
  EXPECT_TRUE(read.fault || reader.AtEnd()) << text << ": words left at " << reader.position();
  return read;
}

TEST(Expression, ReadsValuesAsLinuxCncDoes) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      // The cases rs274 settles, as LinuxCNC's users meet them.
      {"#3000", 0},  // an unset parameter reads 0
      {"[0.00005 EQ 0]", 1},
      {"SIN[30]", 0.5},
      {"[-7 MOD 3]", 2},
      {"ROUND[-2.5]", -3},
      // Precedence, signs and blanks.
      {"[2 + 3 * 4]", 14},
      {"[-2 ** 2]", 4},
      {"[2 ** 3 ** 2]", 64},
      {"[1 + 2 EQ 2]", 0},
      {"[2 EQ 2 AND 1]", 1},
      {"[1 OR 1 AND 0]", 0},
      {"[3 MOD 2 * 2]", 2},
      {"--#7", 2},
      {"[ 1 2 ]", 12},
      {"s i n [ 30 ]", 0.5},
      {"#<depth>", -1.5},
      {"#[#7 + 1]", 0},
      {"##7", 0},
      {"ATAN[1]/[-1]", 135},
      {"EXISTS[#<depth>]", 1},
      {"EXISTS[#<width>]", 0},
      {"FIX[-2.5]", -3},
      {"FUP[-2.5]", -2},
      {"5.", 5},
      {".5", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadValue(c.text);
    ASSERT_FALSE(read.fault.has_value()) << read.fault->error.text;
    EXPECT_EQ(read.value, c.value);
  }
}

TEST(Expression, FaultsAtTheirPlaceInTheWords) {
  struct Case {
    const char* text;
    std::size_t position;  // in the words: upper case, blanks out
    const char* reason;
  };
  const Case cases[] = {
      {"[1 / 0]", 2, "division by zero"},
      {"[2 * [1/[3-3]]]", 5, "division by zero"},
      {"[1 E 1]", 2, "no operator LinuxCNC knows starts at \"E1]\""},
      {"[1 + ]", 3, "a value is missing before \"]\""},
      {"[1 + 2", 0, "expression without its closing \"]\""},
      {"SIN 30", 0, "SIN needs its argument in brackets"},
      {"FOO[1]", 0, "no function or value LinuxCNC knows starts at \"FOO[1]\""},
      {"ATAN[1]/2", 0, "ATAN needs \"/[X]\" after its first argument"},
      {"1.2.3", 0, "\"1.2.3\" is no number"},
      {"#1.5", 1, "must be whole"},
      {"#<width>", 0, "reads #<width>, which is not set here"},
      {"#<depth", 1, "parameter name without its closing \">\""},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
       "[[[[[[[[[[[[[[[[[[[[[[[[[[1",
       100, "expression nested too deeply"},  // at the 101st bracket, before any stack runs out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadValue(c.text);
    ASSERT_TRUE(read.fault.has_value()) << read.value;
    EXPECT_EQ(read.fault->position, c.position);
    EXPECT_NE(read.fault->error.text.find(c.reason), std::string::npos) << read.fault->error.text;
  }
}

TEST(NumberText, WritesPlainDecimalsThatReadBackAsTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {5, "5"},
      {-0.0, "-0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "0.0000001"},
      {1e21, "1000000000000000000000"},
      {-39867976298117103616.0, "-39867976298117103616"},
  };
  for (const Case& c : cases) {
    std::string text;
    AppendRoundTrip(text, c.value);
    EXPECT_EQ(text, c.text);
  }
  // Every double comes back as itself: values spread over the whole range, and their
  // neighbours.
  for (double value : {1.0 / 3, 2.0 / 3 * 1e-300, 123456.789, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min(), 0.1, 1e22, 9007199254740993.0}) {
    for (double near : {value, std::nextafter(value, 0.0), -value}) {
      std::string text;
      AppendRoundTrip(text, near);
      ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ParseWholeNumber(text).value_or(0.0)),
                std::bit_cast<std::uint64_t>(near))
          << text;
    }
  }
}

}  // namespace
}  // namespace orvane
