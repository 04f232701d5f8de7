#include "gcode/LineLexer.h"

#include <algorithm>
#include <limits>

namespace orvane {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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

// Under the controller rule, the end (one past its ")") of the comment that starts at
// `raw[pos]` with "(", or a refusal.
std::optional<Refusal> ControllerCommentEnd(std::string_view raw, std::size_t pos, std::size_t& end,
                                            bool& nested) {
  std::size_t close = raw.find(')', pos);
  if (close == std::string_view::npos) {
    return Refused(RefusalKind::kControllerStops, "comment without its closing )");
  }
  if (raw.find('(', pos + 1) < close) {
    // Parentheses inside a comment: it ends at the line's last ")". Only where nothing
    // but blanks follows, and no words stand outside it when its parentheses are
    // paired, can that be where its writer meant it to end.
    close = raw.rfind(')');
    if (raw.find_first_not_of(" \t\r\n", close + 1) != std::string_view::npos ||
        HasWordsOutsidePairs(raw.substr(pos, close + 1 - pos))) {
      return Refused(RefusalKind::kControllerStops,
                     "comment holding parentheses, followed by more words");
    }
    nested = true;
  }
  end = close + 1;
  return std::nullopt;
}

// True when `text`, after blanks and a sign, starts with a parameter ("#") or an
// expression ("["): the controller computes the value while it runs.
bool IsComputedValue(std::string_view text) {
  std::size_t pos = text.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return false;
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  return pos < text.size() && (text[pos] == '#' || text[pos] == '[');
}

}  // namespace

std::size_t LenientCommentLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ';') return text.size();
  if (text[0] == '(') {
    const std::size_t close = text.find(')');
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  return 0;
}

std::optional<Refusal> SplitComments(std::string_view raw, CommentRule rule, SplitText& split) {
  split.words.clear();
  split.comments.clear();
  split.nestedComment = false;
  const bool controller = rule == CommentRule::kController;
  // A block-delete slash may only stand first; the modal reading never skips lines.
  const std::size_t first = raw.find_first_not_of(" \t");
  if (controller && first != std::string_view::npos && raw[first] == '/') {
    return Refused(RefusalKind::kNotFollowed, "block delete (/) is not supported");
  }
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const char c = raw[pos];
    if (IsBlank(c)) {
      ++pos;
    } else if (c == '(') {
      std::size_t end = pos + LenientCommentLength(raw.substr(pos));
      if (controller) {
        if (auto refusal = ControllerCommentEnd(raw, pos, end, split.nestedComment)) {
          return refusal;
        }
      }
      split.comments += ' ';
      split.comments.append(raw.substr(pos, end - pos));
      pos = end;
    } else if (c == ';') {
      std::string_view rest = raw.substr(pos);
      while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
      split.comments += " (";
      split.comments.append(rest.substr(1));
      split.comments += ')';
      break;
    } else {
      split.words += Upper(c);
      ++pos;
    }
  }
  return std::nullopt;
}

double LenientValue(const LenientWord& word) {
  if (IsComputedValue(word.rest)) return std::numeric_limits<double>::quiet_NaN();
  return ParseDecimal(word.rest);
}

std::optional<LenientWord> LeadingWord(std::string_view text) {
  std::optional<LenientWord> first;
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return first;
  ForEachLenientWord(text, [&first](const LenientWord& word) {
    first = word;
    return false;
  });
  return first;
}

}  // namespace orvane
