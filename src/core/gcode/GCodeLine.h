// Reads one G-code line: its motion kind and its X, Y, Z, I and J values. Nothing else
// of G-code is interpreted.
//
// A line is handled in separate steps: clean-up (StripLinePrefix: upper case, block
// number dropped, optionally spaces removed), classification by the motion word, and
// value reading. Comments, "(...)" and ";..." to the end of the line, are never read as
// coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geom/Point3.h"

namespace orvane {

enum class MotionKind : std::int32_t {
  kRapid = 0,   // G0, G00
  kFeed = 1,    // G1, G01
  kArcCW = 2,   // G2, G02
  kArcCCW = 3,  // G3, G03
  kOther = 4,   // not a motion line
};

struct GCodeLine {
  MotionKind kind = MotionKind::kOther;
  double x = kUnset;  // target; kUnset when the line gives none
  double y = kUnset;
  double z = kUnset;
  double i = kUnset;  // arc centre relative to the arc's start point
  double j = kUnset;
};

// Characters that may stand before the first word and are dropped with it.
inline constexpr std::string_view kStripSet = " N0123456789.\t\n";

// Upper-cases `text`, drops its leading run of strip-set characters (a block number
// with its blanks) and, when `removeSpaces` is set, every space. Tabs stay.
void StripLinePrefix(std::string& text, bool removeSpaces);

// The motion kind by the first word of a cleaned-up text: G0/G00 ... G3/G03, when no
// digit follows the word; anything else is Other.
MotionKind ClassifyMotion(std::string_view cleanText);

// The value of `letter` in a cleaned-up text: the number after the first occurrence of
// the letter outside comments, kUnset when the letter does not occur, 0 when no number
// follows it. A parameter or an expression after the letter ("Z#2", "X-[#1*2]") is a
// value only the controller knows: NaN, so that no caller takes it for a number.
double ReadLetterValue(std::string_view cleanText, char letter);

// Cleans `text` in place and reads it: kind first (spaces still in), then, for a motion
// line, the spaces removed and X, Y, Z, I, J read.
void ReadGCodeLine(std::string& text, GCodeLine& line);

// Length of the comment starting at `text[0]` ("(" to ")" or to the end; ";" to the
// end), or 0 when no comment starts there.
std::size_t CommentLength(std::string_view text);

}  // namespace orvane
