// The strict reading of one G-code line: its motion kind and its X, Y, Z, I and J values.
// Nothing else of G-code is interpreted.
//
// A line is handled in separate steps: clean-up (StripLinePrefix: upper case, block
// number dropped, optionally spaces removed), its words read leniently (LexLine,
// LexMode::kLenient: comments, "(...)" and ";..." to the end of the line, are never read
// as coordinates), classification by the motion word, and the values of its words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "words/Block.h"

namespace orvane {

enum class MotionKind : std::int32_t {
  kRapid = 0,   // G0, G00
  kFeed = 1,    // G1, G01
  kArcCW = 2,   // G2, G02
  kArcCCW = 3,  // G3, G03
  kOther = 4,   // not a motion line
};

// A coordinate the line does not give is nullopt, as everywhere a reading tells of an
// axis (AxisPoint): no number a program may write stands for "not given".
struct GCodeLine {
  MotionKind kind = MotionKind::kOther;
  std::optional<double> x;  // target
  std::optional<double> y;
  std::optional<double> z;
  std::optional<double> i;  // arc centre relative to the arc's start point
  std::optional<double> j;
};

// Characters that may stand before the first word and are dropped with it.
inline constexpr std::string_view kStripSet = " N0123456789.\t\n";

// Upper-cases `text`, drops its leading run of strip-set characters (a block number
// with its blanks) and, when `removeSpaces` is set, every space. Tabs stay.
void StripLinePrefix(std::string& text, bool removeSpaces);

// The motion kind by the first word of a cleaned-up line read leniently: G0/G00 ... G3/G03
// standing first, its digits right after the G and no further digit after them ("G1.5"
// is G1, "G 1" and "G000" are no motion word); anything else is Other.
MotionKind ClassifyMotion(const Block& block);

// The value of the first word of `letter`: nullopt when there is none, 0 when no number
// follows it, NaN for a parameter or an expression.
std::optional<double> LetterValue(const Block& block, char letter);

// Cleans `text` in place and reads its words into `block`: kind first (spaces still in),
// then, for a motion line, the spaces removed, the words read again and X, Y, Z, I, J
// taken from them. The block refers to `text`.
void ReadGCodeLine(std::string& text, Block& block, GCodeLine& line);

}  // namespace orvane
