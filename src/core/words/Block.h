// One line of G-code read into words: each word with its letter, its number and where it
// stands, a mask of the letters given, the comments split off, and the line as it was
// read. Every reader of G-code text gets its words this way, through LexLine
// (words/LineLexer.h); none walks a line's characters itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Refusal.h"
#include "words/ComputedValues.h"
#include "words/GCodeGroups.h"

namespace orvane {

// How a line is read into words. Comments follow one of two rules: the controller's ("("
// must be closed, a comment holding parentheses runs to the line's last ")") or the
// lenient one ("(" to its first ")" or to the line's end); ";" runs to the end under
// both.
enum class LexMode : std::int32_t {
  // As a controller reads: its comment rule, blanks (space, tab, CR, LF) dropped
  // everywhere ("G 1 X 5" is "G1X5"), and anything a controller stops on refused.
  kController,
  // As the strict reading has always read: the lenient comment rule, nothing refused,
  // every letter A to Z starts a word. Blanks stay where they stand: a word as written is
  // its letter and the number right after it ("G 1" is a G with no number), while its
  // value is read past blanks ("X\t5" is X 5).
  kLenient,
  // The lenient rule on the line upper-cased with its blanks dropped: codes as a
  // controller reads them ("G 91" is G91), nothing refused, for a reading that watches
  // lines rather than reads them (the strict reading's codes, the units a program states,
  // the G-code a grbl log echoes).
  kLenientCompact,
};

enum class WordValue : std::uint8_t {
  kNumber,    // a number stands after the letter
  kMissing,   // none: the lenient modes read 0
  kComputed,  // a parameter or an expression: the controller computes it as it runs
};

struct Word {
  char letter = 0;
  WordValue kind = WordValue::kNumber;
  // The number; NaN for a computed value, so that no caller takes it for a number.
  double value = 0.0;
  std::size_t position = 0;  // of the letter in Block::text()
  std::size_t length = 1;    // the letter and the number written right after it
};

// A grbl system command line, which a sender passes to grbl and no G-code reader reads.
enum class GrblCommand : std::int32_t {
  kNone,          // not a "$" line
  kNoMotion,      // $X, $$, $#, $G, $I, $N, $C, $SLP: they report or switch, nothing moves
  kPositionLost,  // $H (homing) and $J= (jogging): every axis is unknown afterwards
};

class Block {
 public:
  static constexpr std::size_t kMaxCodes = 16;  // G or M words on one line, read as a controller

  LexMode mode = LexMode::kController;
  std::string_view raw;  // the line as given; it must outlive the block's use
  std::vector<Word> words;
  std::uint32_t given = 0;  // bit (letter - 'A') set for each letter given
  // Each comment as written, with a leading space; ";" ones as "(...)", but for one that
  // holds a parenthesis, kept ";..." (a ";" comment runs to the line's end: it is last).
  std::string comments;
  // A comment holding parentheses ("(Drill 0.5mm (R))"), read as one comment up to the
  // line's last ")" (the controller's rule only).
  bool nestedComment = false;
  // Read as a controller reads (kController only): the G and M codes in order, a grbl
  // system command, and the most digits after the point in the coordinates (X Y Z I J K
  // R), which tells how finely the program writes them.
  std::array<CodeTenths, kMaxCodes> gCodes{};
  std::size_t gCount = 0;
  std::array<CodeTenths, kMaxCodes> mCodes{};
  std::size_t mCount = 0;
  GrblCommand grbl = GrblCommand::kNone;
  int decimals = 0;
  // The values the program computes as it runs, kept as text (kController only).
  std::vector<ComputedSpan> computed;

  // What the words' positions count in: the line's words upper case without blanks and
  // comments (kController), the line upper case without blanks, its comments kept as
  // written (kLenientCompact), or the line as given (kLenient).
  std::string_view text() const {
    return mode == LexMode::kLenient ? raw : std::string_view(buffer_);
  }
  // The word as written: its letter and its number.
  std::string_view TextOf(const Word& word) const {
    return text().substr(word.position, word.length);
  }

  bool Has(char letter) const { return (given >> (letter - 'A')) & 1U; }
  // The first word of a given letter.
  const Word& First(char letter) const {
    return words[first_[static_cast<std::size_t>(letter - 'A')]];
  }
  double Get(char letter) const { return First(letter).value; }
  // Nothing but blanks, comments, a block number or a "%" line.
  bool IsEmpty() const { return (given & ~kBlockNumberBit) == 0; }

  static constexpr std::uint32_t kBlockNumberBit = 1U << ('N' - 'A');

  // Empties the block for `line`, read by `mode`.
  void Reset(std::string_view line, LexMode lexMode);
  // Appends a word, noting its letter as given.
  void Add(const Word& word);

 private:
  friend std::optional<Refusal> LexLine(std::string_view line, LexMode mode, Block& block);

  std::string buffer_;                     // the text of kController and kLenientCompact
  std::array<std::uint32_t, 26> first_{};  // the index of each letter's first word
};

}  // namespace orvane
