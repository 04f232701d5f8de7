#include "gcode/Block.h"

#include <algorithm>
#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Why a letter cannot be read; nullopt for the letters the reading knows.
std::optional<Refusal> LetterRefusal(char letter) {
  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'U':
    case 'V':
    case 'W':
      return Refused(RefusalKind::kNotFollowed, std::string("axis word ") + letter +
                                                    " (rotary or secondary axis) is not supported");
    case 'O':
      return Refused(RefusalKind::kNotFollowed, "O-words (subroutines, loops) are not supported");
    case 'D':
    case 'F':
    case 'G':
    case 'H':
    case 'I':
    case 'J':
    case 'K':
    case 'L':
    case 'M':
    case 'N':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
    case 'Y':
    case 'Z':
      return std::nullopt;
    default:
      return Refused(RefusalKind::kControllerStops, std::string("unknown word ") + letter);
  }
}

// The code in tenths, or nullopt when the number has more than one decimal or is
// negative ("G1.25", "G-1").
std::optional<CodeTenths> ToTenths(double number) {
  const double tenths = number * 10.0;
  const double rounded = std::round(tenths);
  if (!(number >= 0.0) || std::abs(tenths - rounded) > 1e-6 || rounded > 1e6) return std::nullopt;
  return static_cast<CodeTenths>(rounded);
}

// Digits after the point of a number as written ("1.250" has 3).
int DecimalsOf(std::string_view number) {
  const std::size_t point = number.find('.');
  if (point == std::string_view::npos) return 0;
  int digits = 0;
  for (std::size_t k = point + 1; k < number.size() && number[k] >= '0' && number[k] <= '9'; ++k) {
    ++digits;
  }
  return digits;
}

bool IsCoordinateLetter(char letter) {
  return letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'I' || letter == 'J' ||
         letter == 'K' || letter == 'R';
}

// A grbl system command, `command` the cleaned line after its "$". grbl reads these
// whole; only those that report, switch a mode or move as the operator asked are taken,
// not those that change grbl's settings or stored lines.
std::optional<Refusal> ReadGrblCommand(std::string_view command, Block& block) {
  if (command == "H" || command.starts_with("J=")) {
    block.grbl = GrblCommand::kPositionLost;
    return std::nullopt;
  }
  for (std::string_view taken : {"X", "$", "#", "G", "I", "N", "C", "SLP"}) {
    if (command == taken) {
      block.grbl = GrblCommand::kNoMotion;
      return std::nullopt;
    }
  }
  constexpr std::size_t kShown = 12;  // characters of the command in the reason
  return Refused(RefusalKind::kNotFollowed,
                 "grbl command $" + std::string(command.substr(0, kShown)) +
                     (command.size() > kShown ? "..." : "") +
                     " is not supported (only $H, $J=, $X, $$, $#, $G, $I, $N, $C and $SLP are "
                     "copied)");
}

}  // namespace

std::optional<Refusal> LexBlock(std::string_view raw, Block& block) {
  block.raw = raw;
  block.given = 0;
  block.gCount = 0;
  block.mCount = 0;
  block.grbl = GrblCommand::kNone;
  block.decimals = 0;
  if (auto refusal = SplitComments(raw, CommentRule::kController, block.split)) return refusal;
  std::string& words = block.split.words;
  if (words.starts_with('$')) return ReadGrblCommand(std::string_view(words).substr(1), block);
  // A line of only "%" marks the start or end of a program file.
  if (words == "%") {
    words.clear();
    return std::nullopt;
  }

  const std::string_view text = words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char letter = text[pos];
    if (!IsLetter(letter)) {
      if (letter == '#')
        return Refused(RefusalKind::kNotFollowed, "parameters (#) are not supported");
      if (letter == '[') {
        return Refused(RefusalKind::kNotFollowed, "expressions ([ ]) are not supported");
      }
      return Refused(RefusalKind::kControllerStops,
                     std::string("unexpected character '") + letter + "'");
    }
    if (auto refusal = LetterRefusal(letter)) return refusal;
    const std::string_view rest = text.substr(pos + 1);
    if (!rest.empty() && (rest[0] == '#' || rest[0] == '[')) {
      return Refused(RefusalKind::kNotFollowed, rest[0] == '#'
                                                    ? "parameters (#) are not supported"
                                                    : "expressions ([ ]) are not supported");
    }
    const std::size_t length = DecimalNumberLength(rest);
    if (length == 0) {
      return Refused(RefusalKind::kControllerStops,
                     std::string("word ") + letter + " has no number");
    }
    const double number = ParseDecimal(rest.substr(0, length));
    if (!std::isfinite(number)) {
      return Refused(RefusalKind::kControllerStops,
                     std::string("word ") + letter + " is too large");
    }
    if (IsCoordinateLetter(letter)) {
      block.decimals = std::max(block.decimals, DecimalsOf(rest.substr(0, length)));
    }
    pos += 1 + length;

    if (letter == 'G' || letter == 'M') {
      const std::optional<CodeTenths> code = ToTenths(number);
      if (!code) {
        return Refused(RefusalKind::kControllerStops,
                       std::string("word ") + letter + " has no valid code number");
      }
      std::size_t& count = letter == 'G' ? block.gCount : block.mCount;
      if (count == Block::kMaxCodes) {
        return Refused(RefusalKind::kNotFollowed,
                       std::string("too many ") + letter + " words on one line");
      }
      (letter == 'G' ? block.gCodes : block.mCodes)[count++] = *code;
      continue;
    }
    const std::uint32_t bit = 1U << (letter - 'A');
    if (block.given & bit) {
      return Refused(RefusalKind::kControllerStops,
                     std::string("more than one ") + letter + " word on one line");
    }
    block.given |= bit;
    block.value[static_cast<std::size_t>(letter - 'A')] = number;
  }
  return std::nullopt;
}

std::string CodeText(char letter, CodeTenths code) {
  std::string text(1, letter);
  AppendInteger(text, code / 10);
  if (code % 10 != 0) {
    text += '.';
    AppendInteger(text, code % 10);
  }
  return text;
}

}  // namespace orvane
