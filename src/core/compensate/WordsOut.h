// Which words of a move's line go out with the compensated move. The writer writes its
// own motion word and coordinates, absolute, with its own G90 and G91 around them, cuts
// arcs into chords and drilling cycles into their moves: the words of the line that
// would say any of that again stay behind. The rest (feed rate, spindle, tool, other
// codes, comments) goes with the first piece written, and the words after which the
// controller stops go after the last.
#pragma once

#include <string>
#include <string_view>

#include "words/Block.h"

namespace orvane {

// What the writer makes of the move: straight pieces, the chords of an arc, or the moves
// of a drilling cycle.
enum class MoveShape { kStraight, kArc, kCycle };

struct WordsOut {
  std::string carried;   // each word as written with a leading space, for the first piece
  std::string trailing;  // M0, M1, M2, M30, M60, each with a leading space, after the move
};

// How a line's numbers go out: as written, or with at most six decimals, as the writer
// writes its own. The numbers a program's run worked out are exact doubles, written so
// that the reading reads what LinuxCNC computes ("F33.333333333333336"); a line of a few
// of them is longer than grbl takes (80 characters without blanks and comments: it
// refuses the line, error:11). Shortened, they are off by half a millionth at most.
enum class NumbersOut { kAsWritten, kShortened };

// Fills `out` from the words of a move's line. A line read as a controller reads it
// keeps what the move does not consume, its comments last; a line read leniently (the
// strict reading's, which interprets only its motion word and X, Y, Z, I, J) keeps every
// other word, and no comment.
void CollectWordsOut(const Block& words, MoveShape shape, WordsOut& out,
                     NumbersOut numbers = NumbersOut::kAsWritten);

// A line the program's run worked out ("G53 G0 Z0.30000000000000004 (a)": its words one
// blank apart, then its comments), copied with its numbers shortened: `text` itself when
// none is longer, else `buffer` holding the line.
std::string_view ShortenWorkedOutLine(std::string_view text, std::string& buffer);

}  // namespace orvane
