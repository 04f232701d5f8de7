#include "gcode/GCodeLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "words/LineLexer.h"

namespace orvane {
namespace {

constexpr std::nullopt_t U = std::nullopt;

// A cleaned-up text read leniently, as the strict reading reads its lines.
MotionKind Classified(std::string_view text) {
  Block block;
  LexLine(text, LexMode::kLenient, block);
  return ClassifyMotion(block);
}

std::optional<double> ValueOf(std::string_view text, char letter) {
  Block block;
  LexLine(text, LexMode::kLenient, block);
  return LetterValue(block, letter);
}

TEST(StripLinePrefixTest, DropsBlockNumberAndOptionallySpaces) {
  struct Case {
    const char* name;
    const char* text;
    bool removeSpaces;
    const char* expected;
  };
  const Case cases[] = {
      {"block number and blanks", "n10 g01 x1 y2", false, "G01 X1 Y2"},
      {"spaces removed, tabs stay", "N10 G1 X 1\t Y2\n", true, "G1X1\tY2\n"},
      {"tab after the block number", "N10\tG1 X1", true, "G1X1"},
      {"digits and points belong to the prefix", "0010.5 G1", false, "G1"},
      {"only a block number", "N30", false, ""},
      {"only a line feed", "\n", true, ""},
      {"a bare number", " 12.5\n", false, ""},
      {"empty", "", true, ""},
      {"only letters a to z change", "(a-z_{1})", false, "(A-Z_{1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    StripLinePrefix(text, c.removeSpaces);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(ClassifyMotionTest, MotionWordMustStandFirstAndEndBeforeADigit) {
  struct Case {
    const char* text;
    MotionKind kind;
  };
  const Case cases[] = {
      {"G00", MotionKind::kRapid},
      {"G0", MotionKind::kRapid},
      {"G0Z5", MotionKind::kRapid},
      {"G01X1", MotionKind::kFeed},
      {"G1 X1", MotionKind::kFeed},
      {"G1", MotionKind::kFeed},
      {"G02X5Y5I1J0", MotionKind::kArcCW},
      {"G2", MotionKind::kArcCW},
      {"G03", MotionKind::kArcCCW},
      {"G3X1", MotionKind::kArcCCW},
      {"G17", MotionKind::kOther},
      {"G20", MotionKind::kOther},
      {"G21", MotionKind::kOther},
      {"G28", MotionKind::kOther},
      {"G04", MotionKind::kOther},
      {"G10", MotionKind::kOther},
      {"G90", MotionKind::kOther},
      {"G000", MotionKind::kOther},
      {"G4", MotionKind::kOther},
      {"G", MotionKind::kOther},
      {"X5Y5", MotionKind::kOther},
      {"M3 G1 X1", MotionKind::kOther},
      {"", MotionKind::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Classified(c.text), c.kind);
  }
}

TEST(LetterValueTest, ValueRuns) {
  struct Case {
    const char* text;
    char letter;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"G01X1.5Y-2Z0.25F300", 'X', 1.5},
      {"G01X1.5Y-2Z0.25F300", 'Y', -2},  // reading stops at Z
      {"G01X1.5Y-2Z0.25F300", 'Z', 0.25},
      {"G0Z0X1", 'Z', 0},  // the value text ends before the X
      {"G1X", 'X', 0},
      {"G1X1", 'J', U},
      {"G1X999999", 'X', 999999},  // every number is a value, none stands for "absent"
      {"G1X\t5", 'X', 5},          // the conversion skips white space
      // Comments are never read as coordinates.
      {"G1X1;FINISH", 'I', U},
      {"G1X10Y5(ZIGZAG)", 'Z', U},
      {"G1(X5)X6", 'X', 6},
      {"G1X1(UNCLOSED Z5", 'Z', U},
      {"G1X1(A)Z2;Z3", 'Z', 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.letter);
    EXPECT_EQ(ValueOf(c.text, c.letter), c.value);
  }
}

// Read as numbers, "Z#2" and "Z[...]" gave Z0: the cut depth was lost.
TEST(LetterValueTest, ParametersAndExpressionsAreNoNumber) {
  struct Case {
    const char* text;
    char letter;
  };
  const Case cases[] = {
      {"G1Z#2", 'Z'},   {"G1X[1+2]Y0", 'X'}, {"G1X-#1", 'X'},
      {"G1X\t#1", 'X'}, {"G1X1Y+[#3]", 'Y'}, {"G2X1Y1I#<R>J0", 'I'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.letter);
    EXPECT_TRUE(std::isnan(ValueOf(c.text, c.letter).value_or(0.0)));
  }
  // Other letters of those lines still read, and a letter with nothing after it is 0.
  EXPECT_EQ(ValueOf("G1X[1+2]Y0", 'Y'), 0);
  EXPECT_EQ(ValueOf("G1X1(#2)", 'X'), 1);
  EXPECT_EQ(ValueOf("G1X", 'X'), 0);
}

TEST(LetterValueTest, LongValueTextIsReadWhole) {
  // A number of more than 99 characters is read in full, not cut after 99.
  std::string text = "G1X1" + std::string(120, '0');
  EXPECT_EQ(ValueOf(text, 'X'), 1e120);
  // The value after a long comment stands at its start.
  std::string commented = "G1Z1.25(" + std::string(200, 'A') + ")";
  EXPECT_EQ(ValueOf(commented, 'Z'), 1.25);
}

struct ReadCase {
  const char* name;
  const char* text;
  MotionKind kind;
  std::optional<double> x, y, z, i, j;
  const char* buffer;  // what the reader leaves in the caller's buffer
};

TEST(ReadGCodeLineTest, RecordsAndBuffers) {
  const ReadCase cases[] = {
      {"feed with block number", "n10 g01 x1.5 y-2 z0.25\n", MotionKind::kFeed, 1.5, -2, 0.25, U, U,
       "G01X1.5Y-2Z0.25\n"},
      {"compact feed", "G1X1Y2", MotionKind::kFeed, 1, 2, U, U, U, "G1X1Y2"},
      {"spaced feed", "G01 X1 Y2", MotionKind::kFeed, 1, 2, U, U, U, "G01X1Y2"},
      {"other keeps its spaces", "N20 m03 s1000", MotionKind::kOther, U, U, U, U, U, "M03 S1000"},
      {"empty", "", MotionKind::kOther, U, U, U, U, U, ""},
      {"line feed only", "\n", MotionKind::kOther, U, U, U, U, U, ""},
      {"block number only", "N30\n", MotionKind::kOther, U, U, U, U, U, ""},
      {"comment", "(move to start)\n", MotionKind::kOther, U, U, U, U, U, "(MOVE TO START)\n"},
      {"G17", "G17", MotionKind::kOther, U, U, U, U, U, "G17"},
      {"G20", "G20", MotionKind::kOther, U, U, U, U, U, "G20"},
      {"G28 not read", "G28 X0 Y0", MotionKind::kOther, U, U, U, U, U, "G28 X0 Y0"},
      {"G04", "G04 P1", MotionKind::kOther, U, U, U, U, U, "G04 P1"},
      {"G10 not read", "G10 L2 P1 X0", MotionKind::kOther, U, U, U, U, U, "G10 L2 P1 X0"},
      {"arc without J", "G2 X1 Y1 I0.5", MotionKind::kArcCW, 1, 1, U, 0.5, U, "G2X1Y1I0.5"},
      {"arc without I", "G3X1Y1J-0.5", MotionKind::kArcCCW, 1, 1, U, U, -0.5, "G3X1Y1J-0.5"},
      {"lower-case arc", "g02x5y5i1j0", MotionKind::kArcCW, 5, 5, U, 1, 0, "G02X5Y5I1J0"},
      {"modal move not read", "X5 Y5", MotionKind::kOther, U, U, U, U, U, "X5 Y5"},
      {"Z value ends at X", "G0Z0X1", MotionKind::kRapid, 1, U, 0, U, U, "G0Z0X1"},
      {"letters in any order", "G1 Y2 Z3 X1", MotionKind::kFeed, 1, 2, 3, U, U, "G1Y2Z3X1"},
      {"leading point", "G1 X-.5", MotionKind::kFeed, -0.5, U, U, U, U, "G1X-.5"},
      {"exponent", "G1 X1E2", MotionKind::kFeed, 100, U, U, U, U, "G1X1E2"},
      {"tab after block number", "N5\tG1 X2", MotionKind::kFeed, 2, U, U, U, U, "G1X2"},
      {"tab before number", "G1 X\t3", MotionKind::kFeed, 3, U, U, U, U, "G1X\t3"},
      {"every number is a value", "G1 X999999 Y1", MotionKind::kFeed, 999999, 1, U, U, U,
       "G1X999999Y1"},
      {"motion word split by a space", "G 1 X5", MotionKind::kOther, U, U, U, U, U, "G 1 X5"},
      {"motion word not first", "M3 G1 X1", MotionKind::kOther, U, U, U, U, U, "M3 G1 X1"},
      {"feed rate only", "G1 F300", MotionKind::kFeed, U, U, U, U, U, "G1F300"},
      {"letter without number", "G1 X", MotionKind::kFeed, 0, U, U, U, U, "G1X"},
      {"comment is not a Z", "G1 X10 Y5 (ZIGZAG)", MotionKind::kFeed, 10, 5, U, U, U,
       "G1X10Y5(ZIGZAG)"},
      {"semicolon comment is not an I", "G1X1;FINISH", MotionKind::kFeed, 1, U, U, U, U,
       "G1X1;FINISH"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    Block block;
    GCodeLine line;
    ReadGCodeLine(text, block, line);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.x, c.x);
    EXPECT_EQ(line.y, c.y);
    EXPECT_EQ(line.z, c.z);
    EXPECT_EQ(line.i, c.i);
    EXPECT_EQ(line.j, c.j);
    EXPECT_EQ(text, c.buffer);
  }
}

TEST(ReadGCodeLineTest, ARecordReadBeforeLeavesNoTrace) {
  std::string first = "G1 X1 Y2 Z3 I4 J5";
  Block block;
  GCodeLine line;
  ReadGCodeLine(first, block, line);
  std::string second = "G0 X7";
  ReadGCodeLine(second, block, line);
  EXPECT_EQ(line.kind, MotionKind::kRapid);
  EXPECT_EQ(line.x, 7);
  EXPECT_EQ(line.y, U);
  EXPECT_EQ(line.z, U);
  EXPECT_EQ(line.i, U);
  EXPECT_EQ(line.j, U);
}

}  // namespace
}  // namespace orvane
