#include "gcode/GCodeLine.h"

#include <algorithm>

#include "words/LineLexer.h"

namespace orvane {

void StripLinePrefix(std::string& text, bool removeSpaces) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::size_t start = text.find_first_not_of(kStripSet);
  text.erase(0, start == std::string::npos ? text.size() : start);
  if (removeSpaces) text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

MotionKind ClassifyMotion(const Block& block) {
  if (block.words.empty()) return MotionKind::kOther;
  const Word& first = block.words.front();
  if (first.position != 0 || first.letter != 'G') return MotionKind::kOther;
  const std::string_view rest = block.text().substr(1);
  const std::string_view digits = rest.substr(0, rest.find_first_not_of("0123456789"));
  // One digit, or two with a leading zero.
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] != '0')) {
    return MotionKind::kOther;
  }
  switch (*CodeOf(digits.back() - '0')) {
    case gcode::kRapid:
      return MotionKind::kRapid;
    case gcode::kFeed:
      return MotionKind::kFeed;
    case gcode::kArcClockwise:
      return MotionKind::kArcCW;
    case gcode::kArcCounterClockwise:
      return MotionKind::kArcCCW;
    default:
      return MotionKind::kOther;
  }
}

std::optional<double> LetterValue(const Block& block, char letter) {
  if (!block.Has(letter)) return std::nullopt;
  return block.Get(letter);
}

void ReadGCodeLine(std::string& text, Block& block, GCodeLine& line) {
  StripLinePrefix(text, false);
  line = GCodeLine{};
  LexLine(text, LexMode::kLenient, block);
  line.kind = ClassifyMotion(block);
  if (line.kind == MotionKind::kOther) return;
  StripLinePrefix(text, true);
  LexLine(text, LexMode::kLenient, block);
  line.x = LetterValue(block, 'X');
  line.y = LetterValue(block, 'Y');
  line.z = LetterValue(block, 'Z');
  line.i = LetterValue(block, 'I');
  line.j = LetterValue(block, 'J');
}

}  // namespace orvane
