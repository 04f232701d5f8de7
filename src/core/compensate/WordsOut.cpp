#include "compensate/WordsOut.h"

namespace orvane {
namespace {

void Append(std::string& out, std::string_view word) {
  out += ' ';
  out.append(word);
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

void CollectWordsOut(const Block& words, MoveShape shape, WordsOut& out) {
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
      Append(out.trailing, words.TextOf(word));
    } else if (!SaidByTheWriter(word, shape)) {
      Append(out.carried, words.TextOf(word));
    }
  }
  out.carried += words.comments;
}

}  // namespace orvane
