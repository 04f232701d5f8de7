// Which words of a line go out with its compensated move, and which after it: by what the
// writer makes of the move, and by how the line was read.
#include "compensate/WordsOut.h"

#include <gtest/gtest.h>

#include "words/LineLexer.h"

namespace orvane {
namespace {

TEST(WordsOut, KeepsWhatTheWriterDoesNotSayAgain) {
  struct Case {
    const char* name;
    const char* line;
    LexMode mode;
    MoveShape shape;
    const char* carried;
    const char* trailing;
  };
  const LexMode kController = LexMode::kController;
  const Case cases[] = {
      {"motion, distance and axis words stay behind", "N5 G91 G1 X1 Y2 Z3 F300 S1000 (cut)",
       kController, MoveShape::kStraight, " F300 S1000 (cut)", ""},
      {"a dwell's P goes with a straight move", "G4 P0.5 X20 G17", kController,
       MoveShape::kStraight, " G4 P0.5 G17", ""},
      {"an arc's turns and radius stay behind", "G2 X1 Y0 R5 P2 M8", kController, MoveShape::kArc,
       " M8", ""},
      {"a cycle's words and retract mode stay behind", "G98 G81 X1 Y1 Z-1 R1 Q1 L2 P1 G64",
       kController, MoveShape::kCycle, " G64", ""},
      {"Q and L go with a straight move", "G1 X1 Q2 L3", kController, MoveShape::kStraight,
       " Q2 L3", ""},
      {"stops go after the move, in order", "G0 X1 M5 M0 M30", kController, MoveShape::kStraight,
       " M5", " M0 M30"},
      {"comments last, a ; one in parentheses", "G1 X1 (a) F100 ; b", kController,
       MoveShape::kStraight, " F100 (a) ( b)", ""},
      // "( a) b)" is read by grbl and LinuxCNC as the comment "( a)" and the words "b)".
      {"a ; comment holding a parenthesis goes on as written, last", "G1 Z-0.1 F100 ; a) b",
       kController, MoveShape::kStraight, " F100 ; a) b", ""},
      {"leniently read: all but the motion word and X Y Z I J, no comment",
       "G2X1Y0I1J0K0R5F100(ARC)M30", LexMode::kLenient, MoveShape::kArc, " K0 R5 F100 M30", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block block;
    ASSERT_FALSE(LexLine(c.line, c.mode, block));
    WordsOut out;
    out.carried = "left from before";
    CollectWordsOut(block, c.shape, out);
    EXPECT_EQ(out.carried, c.carried);
    EXPECT_EQ(out.trailing, c.trailing);
  }
}

// The numbers a program's run worked out are exact doubles; written out, they get at
// most six decimals, so that a line of them stays within what grbl takes.
TEST(WordsOut, ShortensTheNumbersOfALineTheRunWorkedOut) {
  Block block;
  ASSERT_FALSE(
      LexLine("G1 X0.30000000000000004 F33.333333333333336 S12000 P0.1234566 T2 (a 0.1234567)",
              LexMode::kController, block));
  WordsOut out;
  CollectWordsOut(block, MoveShape::kStraight, out, NumbersOut::kShortened);
  EXPECT_EQ(out.carried, " F33.333333 S12000 P0.123457 T2 (a 0.1234567)");
  CollectWordsOut(block, MoveShape::kStraight, out, NumbersOut::kAsWritten);
  EXPECT_EQ(out.carried, " F33.333333333333336 S12000 P0.1234566 T2 (a 0.1234567)");

  struct Case {
    const char* name;
    const char* line;
    const char* out;
  };
  const Case cases[] = {
      {"as it stands when every number is short", "G53 G0 Z0.5 (#1=2)\n", "G53 G0 Z0.5 (#1=2)\n"},
      {"numbers shortened, comments as written",
       "G53 G0 X0.30000000000000004 Z-0.9999999999 (0.30000000000000004) ; b\n",
       "G53 G0 X0.3 Z-1 (0.30000000000000004) ; b\n"},
      {"a number rounded up to a whole one", "G4 P9.99999999\n", "G4 P10\n"},
      {"a last line without its line feed", "G10 L1 P1 Z0.1234567", "G10 L1 P1 Z0.123457"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer;
    EXPECT_EQ(ShortenWorkedOutLine(c.line, buffer), c.out);
  }
}

}  // namespace
}  // namespace orvane
