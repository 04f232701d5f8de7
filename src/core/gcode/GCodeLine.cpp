#include "gcode/GCodeLine.h"

#include <algorithm>
#include <array>
#include <limits>

#include "text/Number.h"

namespace orvane {
namespace {

struct MotionWord {
  std::string_view prefix;
  MotionKind kind;
};

// The two-digit forms are tried first.
constexpr std::array<MotionWord, 8> kMotionWords = {{
    {"G00", MotionKind::kRapid},
    {"G01", MotionKind::kFeed},
    {"G02", MotionKind::kArcCW},
    {"G03", MotionKind::kArcCCW},
    {"G0", MotionKind::kRapid},
    {"G1", MotionKind::kFeed},
    {"G2", MotionKind::kArcCW},
    {"G3", MotionKind::kArcCCW},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `valueText` starts, after blanks and a sign, with a parameter ("#") or an
// expression ("["): the controller computes the value while it runs.
bool IsComputedValue(std::string_view valueText) {
  std::size_t pos = valueText.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return false;
  if (valueText[pos] == '+' || valueText[pos] == '-') ++pos;
  return pos < valueText.size() && (valueText[pos] == '#' || valueText[pos] == '[');
}

}  // namespace

std::size_t CommentLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ';') return text.size();
  if (text[0] == '(') {
    std::size_t close = text.find(')');
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  return 0;
}

void StripLinePrefix(std::string& text, bool removeSpaces) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::size_t start = text.find_first_not_of(kStripSet);
  text.erase(0, start == std::string::npos ? text.size() : start);
  if (removeSpaces) text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

MotionKind ClassifyMotion(std::string_view cleanText) {
  for (const MotionWord& word : kMotionWords) {
    if (!cleanText.starts_with(word.prefix)) continue;
    std::size_t next = word.prefix.size();
    if (next < cleanText.size() && IsDigit(cleanText[next])) continue;
    return word.kind;
  }
  return MotionKind::kOther;
}

double ReadLetterValue(std::string_view cleanText, char letter) {
  std::size_t pos = 0;
  while (pos < cleanText.size()) {
    if (std::size_t comment = CommentLength(cleanText.substr(pos))) {
      pos += comment;
      continue;
    }
    if (cleanText[pos] == letter) {
      // The value text runs to the next X or Y; the number stands at its start.
      std::string_view valueText = cleanText.substr(pos + 1);
      valueText = valueText.substr(0, valueText.find_first_of("XY"));
      if (IsComputedValue(valueText)) return std::numeric_limits<double>::quiet_NaN();
      return ParseDecimal(valueText);
    }
    ++pos;
  }
  return kUnset;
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
