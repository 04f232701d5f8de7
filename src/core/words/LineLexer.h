// The one place where a line of G-code becomes words: which blanks are dropped, where a
// comment starts and ends, how a word's number is read, and what a controller would stop
// on. Both readings, the units scan, the copied lines' axes and the grbl log's echoed
// G-code read their lines here.
#pragma once

#include <optional>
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

}  // namespace orvane
