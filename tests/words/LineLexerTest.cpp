// The one lexer every reader of G-code text reads through: its comment rules side by side
// on the same lines, the words and values each mode reads, the codes of the group table,
// and the values only a controller computes, kept for the reading to refuse.
#include "words/LineLexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Each word as written, with a space before it.
std::string WordsOf(const Block& block) {
  std::string words;
  for (const Word& word : block.words) {
    words += ' ';
    words.append(block.TextOf(word));
  }
  return words;
}

TEST(LineLexer, SplitsCommentsByEachRule) {
  struct Case {
    const char* name;
    const char* raw;
    LexMode mode;
    const char* text;  // or the refusal, when `refused`
    const char* comments;
    bool refused = false;
  };
  const LexMode kController = LexMode::kController;
  const LexMode kCompact = LexMode::kLenientCompact;
  const Case cases[] = {
      {"blanks dropped, upper case", "g 1\tx 5\r\n", kController, "G1X5", ""},
      {"a semicolon comment", "G0 X1 ; go\r\n", kController, "G0X1", " ( go)"},
      // In parentheses "; a) b" would end at "a)", and " b)" be read as words.
      {"a semicolon comment holding a parenthesis stays one", "G1 Z-0.1 F100 ; a) b\r\n",
       kController, "G1Z-0.1F100", " ; a) b"},
      {"a semicolon comment opening a parenthesis stays one", "G0 X1 ; (b\n", kController, "G0X1",
       " ; (b"},
      {"words on both sides of a comment", "G0 (fast) X1", kCompact, "G0(fast)X1", " (fast)"},
      {"unclosed: refused by the controller", "G0 X1 (oops", kController,
       "comment without its closing )", "", true},
      {"unclosed: to the line's end when lenient", "G0 X1 (oops", kCompact, "G0X1(oops", " (oops"},
      {"parentheses inside: one comment to the last )", "G0 X1 (a (b))", kController, "G0X1",
       " (a (b))"},
      {"parentheses inside: to the first ) when lenient", "G0 X1 (a (b)) Y2", kCompact,
       "G0X1(a (b))Y2", " (a (b)"},
      {"parentheses inside, then words: refused", "(a (b)) G0 X1", kController,
       "comment holding parentheses, followed by more words", "", true},
      {"a block-delete slash: refused by the controller", " /G0 X1", kController,
       "block delete (/) is not supported", "", true},
      {"a block-delete slash is a character when lenient", "/G0 X1", kCompact, "/G0X1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block block;
    const std::optional<Refusal> refusal = LexLine(c.raw, c.mode, block);
    if (c.refused) {
      EXPECT_EQ(refusal ? refusal->text : "(read)", c.text);
      continue;
    }
    EXPECT_FALSE(refusal.has_value()) << refusal->text;
    EXPECT_EQ(block.text(), c.text);
    EXPECT_EQ(block.comments, c.comments);
  }
}

TEST(LineLexer, LenientWordsStepOverNumbersAndComments) {
  struct Case {
    const char* text;
    LexMode mode;
    const char* words;  // each word as written, with a space before it
  };
  const Case cases[] = {
      {"G1X1.5E2Y-3", LexMode::kLenient, " G1 X1.5E2 Y-3"},  // an exponent belongs to its number
      {"G1X(Z5)Y2;Z3", LexMode::kLenient, " G1 X Y2"},  // no letter inside a comment starts a word
      {"G1X#1Y[2]", LexMode::kLenient, " G1 X Y"},      // a parameter or expression is no number
      {"G1X\t5", LexMode::kLenient, " G1 X"},  // blanks are not stepped over with the number
      {"1.5G0", LexMode::kLenient, " G0"},     // a number without its letter is stepped over
      {"G1X\t5", LexMode::kLenientCompact, " G1 X5"},  // unless the blanks are dropped first
      {"(c) g 9 1", LexMode::kLenientCompact, " G91"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Block block;
    EXPECT_FALSE(LexLine(c.text, c.mode, block));
    EXPECT_EQ(WordsOf(block), c.words);
  }
}

TEST(LineLexer, ValuesByMode) {
  struct Case {
    const char* text;
    LexMode mode;
    char letter;
    WordValue kind;
    double value;  // of the letter's first word; NaN for a computed one
  };
  const double kNaN = std::nan("");
  const Case cases[] = {
      {"G1 X\t5", LexMode::kLenient, 'X', WordValue::kNumber, 5},  // read past blanks
      {"G1 X", LexMode::kLenient, 'X', WordValue::kMissing, 0},
      {"G1 X1 X2", LexMode::kLenient, 'X', WordValue::kNumber, 1},  // the first of a letter
      {"G1 X-#1", LexMode::kLenient, 'X', WordValue::kComputed, kNaN},
      {"G1 X\t[1]", LexMode::kLenient, 'X', WordValue::kComputed, kNaN},
      {"G1 X -2", LexMode::kLenientCompact, 'X', WordValue::kNumber, -2},
      {"G1 X-#1", LexMode::kLenientCompact, 'X', WordValue::kComputed, kNaN},
      {"G1 X(c)5", LexMode::kLenientCompact, 'X', WordValue::kMissing, 0},  // not across a comment
      {"g1 x 1 . 5", LexMode::kController, 'X', WordValue::kNumber, 1.5},
      // The lenient value rule reads an exponent; the strict reading refuses the line.
      {"G1 X1.5E1", LexMode::kLenient, 'X', WordValue::kNumber, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Block block;
    EXPECT_FALSE(LexLine(c.text, c.mode, block));
    ASSERT_TRUE(block.Has(c.letter));
    EXPECT_EQ(block.First(c.letter).kind, c.kind);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(block.Get(c.letter)));
    } else {
      EXPECT_EQ(block.Get(c.letter), c.value);
    }
  }
}

// A controller reads no exponent: "Z-1E1" is Z-1 and a word E1, on which LinuxCNC and
// grbl both stop. Once read as the number -10, it was a runnable 10 mm plunge.
TEST(LineLexer, ControllerNumbersHaveNoExponent) {
  struct Case {
    const char* raw;
    const char* shown;  // the number as the refusal names it
  };
  const Case cases[] = {
      {"G1 Z-1E1 F100", "Z-1E1"},
      {"g0 x5e-1", "X5E-1"},
      {"G0 X1E", "X1E"},
      {"G0 X 2 E 3", "X2E3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    Block block;
    const std::optional<Refusal> refusal = LexLine(c.raw, LexMode::kController, block);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, RefusalKind::kControllerStops);
    EXPECT_EQ(refusal->text, std::string("number with an exponent (") + c.shown +
                                 "): LinuxCNC and grbl read E as a word of its own");
  }
}

TEST(LineLexer, ControllerBlockHoldsCodesMaskAndDecimals) {
  Block block;
  ASSERT_FALSE(LexLine("N10 G90 G1 X1.250 Y-2 R.5 M3 F300 (cut)", LexMode::kController, block));
  EXPECT_EQ(std::vector<CodeTenths>(block.gCodes.begin(), block.gCodes.begin() + block.gCount),
            (std::vector<CodeTenths>{gcode::kAbsolute, gcode::kFeed}));
  ASSERT_EQ(block.mCount, 1u);
  EXPECT_EQ(block.mCodes[0], 30);
  EXPECT_TRUE(block.Has('X') && block.Has('F') && !block.Has('Z'));
  EXPECT_EQ(block.Get('F'), 300);
  EXPECT_EQ(block.decimals, 3);  // X1.250; F is no coordinate
  EXPECT_EQ(block.comments, " (cut)");
  EXPECT_FALSE(block.IsEmpty());

  for (const char* empty : {"N20", "  (only a comment)", "%", ""}) {
    SCOPED_TRACE(empty);
    ASSERT_FALSE(LexLine(empty, LexMode::kController, block));
    EXPECT_TRUE(block.IsEmpty());
  }
  ASSERT_FALSE(LexLine("$H", LexMode::kController, block));
  EXPECT_EQ(block.grbl, GrblCommand::kPositionLost);
}

TEST(LineLexer, CodesAsTheControllerReadsThem) {
  struct Case {
    double number;
    std::optional<CodeTenths> code;     // CodeOf
    std::optional<CodeTenths> nearest;  // NearestCode
  };
  const Case cases[] = {
      {1, gcode::kFeed, gcode::kFeed},
      {59.3, 593, 593},
      {91.1, gcode::kArcCentreIncremental, gcode::kArcCentreIncremental},
      {90.99, std::nullopt, gcode::kIncremental},  // a controller might take it for G91
      {1.25, std::nullopt, 13},
      {-1, std::nullopt, -10},
      {2000, 20000, std::nullopt},  // beyond every code the strict reading watches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(CodeOf(c.number), c.code);
    EXPECT_EQ(NearestCode(c.number), c.nearest);
  }
  EXPECT_EQ(CodeText('G', gcode::kArcCentreIncremental), "G91.1");
  EXPECT_EQ(GroupOfG(gcode::kWorkSystems.back()), GCodeGroup::kWorkOffset);
  EXPECT_EQ(GroupOfG(gcode::kPeckDrill), GCodeGroup::kMotion);
  EXPECT_EQ(GroupOfG(12), std::nullopt);
}

// Values a controller computes are kept as text and refused: the modal reading works them
// out before its lines are read into words, so that only a line read without that run
// holds one here.
TEST(LineLexer, ComputedValuesAreKeptAndRefused) {
  struct Case {
    const char* raw;
    ComputedKind kind;
    char letter;
    const char* span;
    const char* refusal;
  };
  const char* const kParameters = "parameters (#) are not supported";
  const char* const kExpressions = "expressions ([ ]) are not supported";
  const Case cases[] = {
      {"G1 Z#2 F100", ComputedKind::kParameter, 'Z', "#2", kParameters},
      {"G1 X#<depth> Y2", ComputedKind::kParameter, 'X', "#<DEPTH>", kParameters},
      {"G1 Z##2", ComputedKind::kParameter, 'Z', "##2", kParameters},
      {"G1 X[#1 * 2] Y[3]", ComputedKind::kExpression, 'X', "[#1*2]", kExpressions},
      {"G1 X[[1+2]*3]", ComputedKind::kExpression, 'X', "[[1+2]*3]", kExpressions},
      {"#3 = [1 + 2] G1 X1", ComputedKind::kAssignment, 0, "#3=[1+2]", kParameters},
      {"#<_depth>=-1.5", ComputedKind::kAssignment, 0, "#<_DEPTH>=-1.5", kParameters},
      {"#1=ABS[-2]", ComputedKind::kAssignment, 0, "#1=ABS[-2]", kParameters},
      {"#5", ComputedKind::kParameter, 0, "#5", kParameters},
      {"[1+2]", ComputedKind::kExpression, 0, "[1+2]", kExpressions},
      {"o101 if [#1 gt 0]", ComputedKind::kOWord, 0, "O101IF[#1GT0]",
       "O-words (subroutines, loops) are not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    Block block;
    const std::optional<Refusal> refusal = LexLine(c.raw, LexMode::kController, block);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, c.refusal);
    EXPECT_EQ(refusal->kind, RefusalKind::kNotFollowed);
    ASSERT_EQ(block.computed.size(), 1u);
    const ComputedSpan& span = block.computed.front();
    EXPECT_EQ(span.kind, c.kind);
    EXPECT_EQ(span.letter, c.letter);
    EXPECT_EQ(block.text().substr(span.position, span.length), c.span);
  }
}

}  // namespace
}  // namespace orvane
