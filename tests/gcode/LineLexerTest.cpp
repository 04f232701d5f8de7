// The two comment rules side by side on the same lines: the controller's, which the modal
// reading refuses by, and the lenient one the strict reading has always read with.
#include "gcode/LineLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(LineLexer, SplitsCommentsByEachRule) {
  struct Case {
    const char* name;
    const char* raw;
    CommentRule rule;
    const char* words;  // or the refusal, when `refused`
    const char* comments;
    bool refused = false;
  };
  const CommentRule kController = CommentRule::kController;
  const CommentRule kLenient = CommentRule::kLenient;
  const Case cases[] = {
      {"blanks dropped, upper case", "g 1\tx 5\r\n", kController, "G1X5", ""},
      {"a semicolon comment", "G0 X1 ; go\r\n", kController, "G0X1", " ( go)"},
      {"words on both sides of a comment", "G0 (fast) X1", kLenient, "G0X1", " (fast)"},
      {"unclosed: refused by the controller", "G0 X1 (oops", kController,
       "comment without its closing )", "", true},
      {"unclosed: to the line's end when lenient", "G0 X1 (oops", kLenient, "G0X1", " (oops"},
      {"parentheses inside: one comment to the last )", "G0 X1 (a (b))", kController, "G0X1",
       " (a (b))"},
      {"parentheses inside: to the first ) when lenient", "G0 X1 (a (b)) Y2", kLenient, "G0X1)Y2",
       " (a (b)"},
      {"parentheses inside, then words: refused", "(a (b)) G0 X1", kController,
       "comment holding parentheses, followed by more words", "", true},
      {"a block-delete slash: refused by the controller", " /G0 X1", kController,
       "block delete (/) is not supported", "", true},
      {"a block-delete slash is a character when lenient", "/G0 X1", kLenient, "/G0X1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitText split;
    const std::optional<Refusal> refusal = SplitComments(c.raw, c.rule, split);
    if (c.refused) {
      EXPECT_EQ(refusal ? refusal->text : "(read)", c.words);
      continue;
    }
    EXPECT_FALSE(refusal.has_value()) << refusal->text;
    EXPECT_EQ(split.words, c.words);
    EXPECT_EQ(split.comments, c.comments);
  }
}

TEST(LineLexer, LenientWordsStepOverNumbersAndComments) {
  struct Case {
    const char* text;
    const char* words;  // each word as written, with a space before it
  };
  const Case cases[] = {
      {"G1X1.5E2Y-3", " G1 X1.5E2 Y-3"},  // an exponent belongs to its number
      {"G1X(Z5)Y2;Z3", " G1 X Y2"},       // no letter inside a comment starts a word
      {"G1X#1Y[2]", " G1 X Y"},           // a parameter or expression is no number
      {"G1X\t5", " G1 X"},                // blanks are not stepped over with the number
      {"1.5G0", " G0"},                   // a number without its letter is stepped over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string words;
    const std::string_view text = c.text;
    ForEachLenientWord(text, [&](const LenientWord& word) {
      words += ' ';
      words.append(text.substr(word.position, word.length));
      return true;
    });
    EXPECT_EQ(words, c.words);
  }
}

}  // namespace
}  // namespace orvane
