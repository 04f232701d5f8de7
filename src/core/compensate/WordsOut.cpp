#include "compensate/WordsOut.h"

#include <algorithm>

#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kShortDecimals = 6;  // as every number the writer writes

// Appends `word` (a letter and its number as written), its number shortened when it has
// more decimals than kShortDecimals.
void AppendShortWord(std::string& out, std::string_view word) {
  const std::size_t point = word.find('.');
  if (point == std::string_view::npos || word.size() - point - 1 <= kShortDecimals) {
    out.append(word);
    return;
  }
  out += word[0];
  std::string number = FormatFixed(ParseDecimal(word.substr(1)), kShortDecimals);
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  out += number;
}

void Append(std::string& out, std::string_view word, NumbersOut numbers = NumbersOut::kAsWritten) {
  out += ' ';
  if (numbers == NumbersOut::kShortened) {
    AppendShortWord(out, word);
  } else {
    out.append(word);
  }
}

// A word the writer says again itself, or that only the move it replaces used.
bool SaidByTheWriter(const Word& word, MoveShape shape) {
  switch (word.letter) {
    case 'N':
    case 'X':
    case 'Y':
    case 'Z':
    case 'I':
    case 'J':
    case 'K':
    case 'R':
      return true;
    case 'P':  // an arc's turns, a cycle's dwell; a straight move's line may dwell (G4)
      return shape != MoveShape::kStraight;
    case 'Q':
    case 'L':
      return shape == MoveShape::kCycle;
    case 'G': {
      const std::optional<GCodeGroup> group = GroupOfG(*CodeOf(word.value));
      return group == GCodeGroup::kMotion || group == GCodeGroup::kCancelCycle ||
             group == GCodeGroup::kDistance ||
             (shape == MoveShape::kCycle && group == GCodeGroup::kRetract);
    }
    default:
      return false;
  }
}

}  // namespace

void CollectWordsOut(const Block& words, MoveShape shape, WordsOut& out, NumbersOut numbers) {
  out.carried.clear();
  out.trailing.clear();
  if (words.mode != LexMode::kController) {
    // The first word is the motion word the writer writes again.
    for (std::size_t k = 1; k < words.words.size(); ++k) {
      const char letter = words.words[k].letter;
      const bool coordinate =
          letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'I' || letter == 'J';
      if (!coordinate) Append(out.carried, words.TextOf(words.words[k]));
    }
    return;
  }
  for (const Word& word : words.words) {
    if (word.letter == 'M' && IsStopCode(*CodeOf(word.value))) {
      Append(out.trailing, words.TextOf(word), numbers);
    } else if (!SaidByTheWriter(word, shape)) {
      Append(out.carried, words.TextOf(word), numbers);
    }
  }
  out.carried += words.comments;
}

std::string_view ShortenWorkedOutLine(std::string_view text, std::string& buffer) {
  const std::size_t wordsEnd = std::min(text.find_first_of("(;"), text.size());
  buffer.clear();
  std::size_t at = 0;
  while (at < wordsEnd) {
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), wordsEnd);
    AppendShortWord(buffer, text.substr(at, end - at));
    at = end;
    while (at < wordsEnd &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
      buffer += text[at++];
    }
  }
  // A number shortened is shorter: the same length means every word went as written.
  if (buffer.size() == wordsEnd) return text;
  buffer.append(text.substr(wordsEnd));
  return buffer;
}

}  // namespace orvane
