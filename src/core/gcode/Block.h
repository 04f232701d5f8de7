// The lexing stage of the modal reading: one line of a program becomes a block, every
// word with a flag saying it was given (no value stands for "absent"), the raw text
// kept for copying.
//
// The line is first split under the controller's comment rule (gcode/LineLexer.h): blanks
// dropped everywhere (a controller reads "G 1 X 5" as "G1X5"), comments taken out whole
// ("(...)" and ";" to the end), the rest upper case. The word reader then may assume:
// only upper-case letters, each followed by a signed decimal number, no blanks, no
// comments. A grbl system command ("$H") is not
// read into words: the block says which kind of command it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/LineLexer.h"

namespace orvane {

// G and M numbers are kept in tenths: G1 is 10, G91.1 is 911, G59.3 is 593.
using CodeTenths = std::int32_t;

// A grbl system command line, which a sender passes to grbl and no G-code reader reads.
enum class GrblCommand : std::int32_t {
  kNone,          // not a "$" line
  kNoMotion,      // $X, $$, $#, $G, $I, $N, $C, $SLP: they report or switch, nothing moves
  kPositionLost,  // $H (homing) and $J= (jogging): every axis is unknown afterwards
};

struct Block {
  static constexpr std::size_t kMaxCodes = 16;  // G or M words on one line

  std::string_view raw;            // the line as read
  std::uint32_t given = 0;         // bit (letter - 'A') set for each letter given once
  std::array<double, 26> value{};  // the value of each given letter; G and M not here
  std::array<CodeTenths, kMaxCodes> gCodes{};
  std::size_t gCount = 0;
  std::array<CodeTenths, kMaxCodes> mCodes{};
  std::size_t mCount = 0;
  SplitText
      split;  // the words (upper case, no blanks) and the comments, as the controller reads them
  GrblCommand grbl = GrblCommand::kNone;
  // The most digits after the point in the block's coordinates (X Y Z I J K R): how
  // finely the program writes them.
  int decimals = 0;

  bool Has(char letter) const { return (given >> (letter - 'A')) & 1U; }
  double Get(char letter) const { return value[static_cast<std::size_t>(letter - 'A')]; }
  // Nothing but blanks, comments, a block number or a "%" line.
  bool IsEmpty() const { return gCount == 0 && mCount == 0 && (given & ~kBlockNumberBit) == 0; }

  static constexpr std::uint32_t kBlockNumberBit = 1U << ('N' - 'A');
};

// Reads `raw` into `block` (whose buffers are reused). On failure returns the reason
// the line cannot be read as a controller would read it.
std::optional<Refusal> LexBlock(std::string_view raw, Block& block);

// "G91.1" for 911, "M3" for 30.
std::string CodeText(char letter, CodeTenths code);

}  // namespace orvane
