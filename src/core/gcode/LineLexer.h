// How a line of G-code divides into words and comments: the one place that says where a
// comment starts and ends, which blanks a reading drops, and how a word's number is
// stepped over. Both readings lex through here.
//
// The modal reading reads as a controller does (CommentRule::kController): a "(" must be
// closed, a comment holding parentheses runs to the line's last ")", blanks anywhere are
// dropped ("G 1 X 5" is "G1X5"), and anything it cannot read is refused (Block.h). The
// strict reading reads leniently (CommentRule::kLenient), as it always has: a "(" runs to
// the first ")" or to the end of the line, nothing is refused, and every letter outside
// comments starts a word. Its other rules stay its own: its motion word must stand first
// with its number written right after the letter (so "G 1 X5" is no move for the writer),
// and its values are read with blanks inside them (GCodeLine.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/Number.h"
#include "text/Refusal.h"

namespace orvane {

enum class CommentRule { kController, kLenient };

// Under the lenient rule, the length of the comment starting at `text[0]` ("(" to its first
// ")" or to the end; ";" to the end), or 0 when no comment starts there.
std::size_t LenientCommentLength(std::string_view text);

// A line with its comments taken out.
struct SplitText {
  std::string words;     // upper case, without blanks (space, tab, CR, LF) and comments
  std::string comments;  // each comment as written, with a leading space; ";" ones as "(...)"
  // A comment holding parentheses ("(Drill 0.5mm (R))"), read as one comment up to the
  // line's last ")" (the controller rule only).
  bool nestedComment = false;
};

// Splits `raw` into `split` (whose buffers are reused). Under the controller rule, returns
// why a controller would not read the line (an unclosed comment, words after a comment
// holding parentheses, a block-delete slash); the lenient rule refuses nothing.
std::optional<Refusal> SplitComments(std::string_view raw, CommentRule rule, SplitText& split);

// A word of an upper-cased text read under the lenient rule: its letter, and the text
// after the letter up to the next comment, which starts with its number as written.
struct LenientWord {
  char letter = 0;
  std::size_t position = 0;  // of the letter in the text
  std::string_view rest;
  // The word as written: the letter and the number right after it (DecimalNumberLength).
  std::size_t length = 1;
};

// Calls `visit` with each word of `text` outside comments, in order, until it returns
// false. Each letter A to Z starts a word, whose number is stepped over; every other
// character outside comments is stepped over alone.
template <typename Visit>
void ForEachLenientWord(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t comment = LenientCommentLength(text.substr(pos))) {
      pos += comment;
      continue;
    }
    const char c = text[pos];
    if (c < 'A' || c > 'Z') {
      ++pos;
      continue;
    }
    LenientWord word;
    word.letter = c;
    word.position = pos;
    word.rest = text.substr(pos + 1);
    word.rest = word.rest.substr(0, word.rest.find_first_of("(;"));
    word.length = 1 + DecimalNumberLength(word.rest);
    if (!visit(word)) return;
    pos += word.length;
  }
}

// The value of a lenient word: its number after any blanks, 0 when none follows, and NaN
// for a parameter or an expression ("Z#2", "X-[#1*2]"), a value only the controller
// knows, so that no caller takes it for a number.
double LenientValue(const LenientWord& word);

// The first word of `text` when the text starts with it (no comment or other character
// before), under the lenient rule.
std::optional<LenientWord> LeadingWord(std::string_view text);

}  // namespace orvane
