#include "gcode/GCodeLine.h"

#include <algorithm>

#include "gcode/LineLexer.h"

namespace orvane {

void StripLinePrefix(std::string& text, bool removeSpaces) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::size_t start = text.find_first_not_of(kStripSet);
  text.erase(0, start == std::string::npos ? text.size() : start);
  if (removeSpaces) text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

MotionKind ClassifyMotion(std::string_view cleanText) {
  const std::optional<LenientWord> first = LeadingWord(cleanText);
  if (!first || first->letter != 'G') return MotionKind::kOther;
  const std::string_view digits =
      first->rest.substr(0, first->rest.find_first_not_of("0123456789"));
  // One digit, or two with a leading zero.
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] != '0')) {
    return MotionKind::kOther;
  }
  switch (digits.back()) {
    case '0':
      return MotionKind::kRapid;
    case '1':
      return MotionKind::kFeed;
    case '2':
      return MotionKind::kArcCW;
    case '3':
      return MotionKind::kArcCCW;
    default:
      return MotionKind::kOther;
  }
}

std::optional<double> ReadLetterValue(std::string_view cleanText, char letter) {
  std::optional<double> value;
  ForEachLenientWord(cleanText, [&](const LenientWord& word) {
    if (word.letter != letter) return true;
    value = LenientValue(word);
    return false;
  });
  return value;
}

void ReadGCodeLine(std::string& text, GCodeLine& line) {
  StripLinePrefix(text, false);
  line = GCodeLine{};
  line.kind = ClassifyMotion(text);
  if (line.kind == MotionKind::kOther) return;
  StripLinePrefix(text, true);
  line.x = ReadLetterValue(text, 'X');
  line.y = ReadLetterValue(text, 'Y');
  line.z = ReadLetterValue(text, 'Z');
  line.i = ReadLetterValue(text, 'I');
  line.j = ReadLetterValue(text, 'J');
}

}  // namespace orvane
