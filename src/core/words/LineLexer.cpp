#include "words/LineLexer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/Number.h"

namespace orvane {
namespace {

using enum RefusalKind;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A comment as the block keeps it: with a leading space, a ";" one without the line's
// end, and as "(...)" unless it holds a parenthesis, which would end the comment early
// (or open one inside it) for the controller that reads it back: it stays ";...".
void AppendComment(std::string& comments, std::string_view comment) {
  if (comment[0] != ';') {
    comments += ' ';
    comments.append(comment);
    return;
  }
  while (!comment.empty() && (comment.back() == '\n' || comment.back() == '\r')) {
    comment.remove_suffix(1);
  }
  if (comment.find_first_of("()") != std::string_view::npos) {
    comments += ' ';
    comments.append(comment);
    return;
  }
  comments += " (";
  comments.append(comment.substr(1));
  comments += ')';
}

// True when `text`, read with its parentheses paired, has more than blanks outside them.
bool HasWordsOutsidePairs(std::string_view text) {
  int depth = 0;
  for (char c : text) {
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      depth = std::max(0, depth - 1);
    } else if (depth == 0 && c != ' ' && c != '\t') {
      return true;
    }
  }
  return false;
}

// Under the controller's rule, the end (one past its ")") of the comment that starts at
// `raw[pos]` with "(", or a refusal.
std::optional<Refusal> ControllerCommentEnd(std::string_view raw, std::size_t pos, std::size_t& end,
                                            bool& nested) {
  std::size_t close = raw.find(')', pos);
  if (close == std::string_view::npos) {
    return Refused(kControllerStops, "comment without its closing )");
  }
  if (raw.find('(', pos + 1) < close) {
    // Parentheses inside a comment: it ends at the line's last ")". Only where nothing
    // but blanks follows, and no words stand outside it when its parentheses are
    // paired, can that be where its writer meant it to end.
    close = raw.rfind(')');
    if (raw.find_first_not_of(" \t\r\n", close + 1) != std::string_view::npos ||
        HasWordsOutsidePairs(raw.substr(pos, close + 1 - pos))) {
      return Refused(kControllerStops, "comment holding parentheses, followed by more words");
    }
    nested = true;
  }
  end = close + 1;
  return std::nullopt;
}

// The controller's reading of a line's text: its words upper case into `words`, without
// blanks and comments, each comment into `comments`.
std::optional<Refusal> SplitAsController(std::string_view raw, std::string& comments,
                                         bool& nestedComment, std::string& words) {
  // A block-delete slash may only stand first; the modal reading never skips lines.
  const std::size_t first = raw.find_first_not_of(" \t");
  if (first != std::string_view::npos && raw[first] == '/') {
    return Refused(kNotFollowed, "block delete (/) is not supported");
  }
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const char c = raw[pos];
    if (IsBlank(c)) {
      ++pos;
    } else if (c == '(') {
      std::size_t end = 0;
      if (auto refusal = ControllerCommentEnd(raw, pos, end, nestedComment)) return refusal;
      AppendComment(comments, raw.substr(pos, end - pos));
      pos = end;
    } else if (c == ';') {
      AppendComment(comments, raw.substr(pos));
      break;
    } else {
      words += Upper(c);
      ++pos;
    }
  }
  return std::nullopt;
}

// `line` upper case without blanks into `text`, its lenient comments kept as written.
void Compact(std::string_view line, std::string& text) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (const std::size_t comment = LenientCommentLength(line.substr(pos))) {
      text.append(line.substr(pos, comment));
      pos += comment;
      continue;
    }
    if (!IsBlank(line[pos])) text += Upper(line[pos]);
    ++pos;
  }
}

// True when `text`, after blanks and a sign, starts with a parameter ("#") or an
// expression ("["): the controller computes the value while it runs.
bool IsComputedValue(std::string_view text) {
  std::size_t pos = text.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return false;
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  return pos < text.size() && (text[pos] == '#' || text[pos] == '[');
}

// The words of `text` under the lenient rule: every letter A to Z outside comments starts
// a word, whose number is stepped over; every other character is stepped over alone.
// `pastBlanks`: the value is read past blanks after the letter, else right after it.
void ReadLenientWords(std::string_view text, bool pastBlanks, Block& block) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t comment = LenientCommentLength(text.substr(pos))) {
      AppendComment(block.comments, text.substr(pos, comment));
      pos += comment;
      continue;
    }
    const char c = text[pos];
    if (!IsLetter(c)) {
      ++pos;
      continue;
    }
    std::string_view rest = text.substr(pos + 1);
    rest = rest.substr(0, rest.find_first_of("(;"));
    Word word;
    word.letter = c;
    word.position = pos;
    const std::size_t number = DecimalNumberLength(rest);
    word.length = 1 + number;
    if (IsComputedValue(rest)) {
      // "Z#2", "X-[#1*2]": a value only the controller knows, which no caller may take for
      // a number.
      word.kind = WordValue::kComputed;
      word.value = std::numeric_limits<double>::quiet_NaN();
    } else if (pastBlanks) {
      std::size_t consumed = 0;
      word.value = ParseDecimal(rest, &consumed);
      word.kind = consumed > 0 ? WordValue::kNumber : WordValue::kMissing;
    } else {
      word.value = ParseDecimal(rest.substr(0, number));
      word.kind = number > 0 ? WordValue::kNumber : WordValue::kMissing;
    }
    block.Add(word);
    pos += word.length;
  }
}

// Why a letter cannot be read as a controller reads it; nullopt for the letters the
// modal reading knows.
std::optional<Refusal> LetterRefusal(char letter) {
  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'U':
    case 'V':
    case 'W':
      return Refused(kNotFollowed, std::string("axis word ") + letter +
                                       " (rotary or secondary axis) is not supported");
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
      return Refused(kControllerStops, std::string("unknown word ") + letter);
  }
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

// A grbl system command, `command` the words after its "$". grbl reads these whole; only
// those that report, switch a mode or move as the operator asked are taken, not those
// that change grbl's settings or stored lines.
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
  return Refused(kNotFollowed,
                 "grbl command $" + std::string(command.substr(0, kShown)) +
                     (command.size() > kShown ? "..." : "") +
                     " is not supported (only $H, $J=, $X, $$, $#, $G, $I, $N, $C and $SLP are "
                     "copied)");
}

// A value only the controller computes, at `text[pos]`: kept, and the line refused.
Refusal Computed(std::string_view text, std::size_t pos, ComputedKind kind, char letter,
                 Block& block) {
  ComputedSpan span = FindComputed(text.substr(pos), kind);
  span.position = pos;
  span.letter = letter;
  block.computed.push_back(span);
  return RefuseComputed(span);
}

// The words of a controller's text (upper case, no blanks, no comments): each letter
// followed by a signed decimal number, as a controller reads them.
std::optional<Refusal> ReadControllerWords(std::string_view text, Block& block) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char letter = text[pos];
    if (!IsLetter(letter)) {
      if (letter == '#') return Computed(text, pos, ComputedKind::kAssignment, 0, block);
      if (letter == '[') return Computed(text, pos, ComputedKind::kExpression, 0, block);
      return Refused(kControllerStops, std::string("unexpected character '") + letter + "'");
    }
    if (letter == 'O') return Computed(text, pos, ComputedKind::kOWord, 0, block);
    if (auto refusal = LetterRefusal(letter)) return refusal;
    const std::string_view rest = text.substr(pos + 1);
    if (!rest.empty() && (rest[0] == '#' || rest[0] == '[')) {
      const ComputedKind kind =
          rest[0] == '#' ? ComputedKind::kParameter : ComputedKind::kExpression;
      return Computed(text, pos + 1, kind, letter, block);
    }
    const std::size_t length = PlainDecimalLength(rest);
    if (length == 0) {
      return Refused(kControllerStops, std::string("word ") + letter + " has no number");
    }
    if (length < rest.size() && rest[length] == 'E') {
      // "Z-1E1" is Z-1 and a word E1 to LinuxCNC and grbl alike, each of which stops on the
      // E: never the number 10.
      const std::size_t written = 1 + length + 1 + PlainDecimalLength(rest.substr(length + 1));
      return Refused(kControllerStops, "number with an exponent (" +
                                           std::string(text.substr(pos, written)) +
                                           "): LinuxCNC and grbl read E as a word of its own");
    }
    Word word;
    word.letter = letter;
    word.position = pos;
    word.length = 1 + length;
    word.value = ParseDecimal(rest.substr(0, length));
    if (!std::isfinite(word.value)) {
      return Refused(kControllerStops, std::string("word ") + letter + " is too large");
    }
    if (IsCoordinateLetter(letter)) {
      block.decimals = std::max(block.decimals, DecimalsOf(rest.substr(0, length)));
    }
    pos += word.length;

    if (letter == 'G' || letter == 'M') {
      const std::optional<CodeTenths> code = CodeOf(word.value);
      if (!code) {
        return Refused(kControllerStops,
                       std::string("word ") + letter + " has no valid code number");
      }
      std::size_t& count = letter == 'G' ? block.gCount : block.mCount;
      if (count == Block::kMaxCodes) {
        return Refused(kNotFollowed, std::string("too many ") + letter + " words on one line");
      }
      (letter == 'G' ? block.gCodes : block.mCodes)[count++] = *code;
    } else if (block.Has(letter)) {
      return Refused(kControllerStops,
                     std::string("more than one ") + letter + " word on one line");
    }
    block.Add(word);
  }
  return std::nullopt;
}

}  // namespace

void Block::Reset(std::string_view line, LexMode lexMode) {
  mode = lexMode;
  raw = line;
  words.clear();
  given = 0;
  comments.clear();
  nestedComment = false;
  gCount = 0;
  mCount = 0;
  grbl = GrblCommand::kNone;
  decimals = 0;
  computed.clear();
  buffer_.clear();
}

void Block::Add(const Word& word) {
  const auto index = static_cast<std::size_t>(word.letter - 'A');
  const std::uint32_t bit = 1U << index;
  if ((given & bit) == 0) {
    given |= bit;
    first_[index] = static_cast<std::uint32_t>(words.size());
  }
  words.push_back(word);
}

std::optional<Refusal> LexLine(std::string_view line, LexMode mode, Block& block) {
  block.Reset(line, mode);
  switch (mode) {
    case LexMode::kLenient:
      ReadLenientWords(line, true, block);
      return std::nullopt;
    case LexMode::kLenientCompact:
      Compact(line, block.buffer_);
      ReadLenientWords(block.buffer_, false, block);
      return std::nullopt;
    case LexMode::kController:
      break;
  }
  if (auto refusal = SplitAsController(line, block.comments, block.nestedComment, block.buffer_)) {
    return refusal;
  }
  const std::string_view words = block.buffer_;
  if (words.starts_with('$')) return ReadGrblCommand(words.substr(1), block);
  // A line of only "%" marks the start or end of a program file.
  if (words == "%") {
    block.buffer_.clear();
    return std::nullopt;
  }
  return ReadControllerWords(words, block);
}

std::optional<Refusal> SplitComments(std::string_view raw, SplitText& split) {
  split.words.clear();
  split.comments.clear();
  split.nestedComment = false;
  return SplitAsController(raw, split.comments, split.nestedComment, split.words);
}

std::size_t LenientCommentLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ';') return text.size();
  if (text[0] == '(') {
    const std::size_t close = text.find(')');
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  return 0;
}

}  // namespace orvane
