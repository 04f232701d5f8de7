// The one place where a line of G-code becomes words: which blanks are dropped, where a
// comment starts and ends, how a word's number is read, and what a controller would stop
// on. Both readings, the units scan, the copied lines' axes and the grbl log's echoed
// G-code read their lines here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/Refusal.h"
#include "words/Block.h"

namespace orvane {

// Reads `line` into `block` (whose buffers are reused) by `mode`'s rules. Under
// LexMode::kController, returns why a controller would not read the line (an unclosed
// comment, an unknown word, a word without a number, a value only the controller
// computes, ...); the words up to there are in the block. The lenient modes refuse
// nothing. The block refers to `line`, which must outlive its use.
std::optional<Refusal> LexLine(std::string_view line, LexMode mode, Block& block);

// The controller's comment rules alone, for a reader that works a line's text out before it
// becomes words (LinuxCNC's language evaluates parameters and expressions first): `raw`
// split as LexLine under LexMode::kController splits it.
struct SplitText {
  std::string words;           // upper case, without blanks and comments
  std::string comments;        // as Block::comments holds them
  bool nestedComment = false;  // a comment holding parentheses, read to the line's last ")"
};
// Splits `raw` into `split` (whose buffers are reused); why a controller would not read
// its comments (an unclosed comment, words after one holding parentheses, a block-delete
// slash), if it would not.
std::optional<Refusal> SplitComments(std::string_view raw, SplitText& split);

// Under the lenient rule, the length of the comment starting at `text[0]` ("(" to its first
// ")" or to the end; ";" to the end), or 0 when no comment starts there.
std::size_t LenientCommentLength(std::string_view text);

}  // namespace orvane
