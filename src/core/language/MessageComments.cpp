#include "language/MessageComments.h"

#include <array>

#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kMessageDecimals = 6;  // LinuxCNC writes a message's values with "%lf"
// More digits than the last parameter has name none: LinuxCNC shows "######" for them.
constexpr std::size_t kMostParameterDigits = 4;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the message starts after the keyword's ",", or 0 when `comment` is none of them.
std::size_t MessageStart(std::string_view comment) {
  if (comment.empty() || comment[0] != '(') return 0;
  std::size_t at = comment.find_first_not_of(" \t", 1);
  if (at == std::string_view::npos) return 0;
  static constexpr std::array<std::string_view, 3> kKeywords{"DEBUG,", "PRINT,", "LOG,"};
  for (std::string_view keyword : kKeywords) {
    if (comment.size() - at < keyword.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < keyword.size() && same; ++k) {
      same = Upper(comment[at + k]) == keyword[k];
    }
    if (same) return at + keyword.size();
  }
  return 0;
}

// Appends the value of `ref` when the run knows it; false when it does not.
bool AppendValue(const ParameterRef& ref, const ParameterStore& store, std::string& out) {
  double value = 0;
  if (store.Read(ref, value)) return false;
  AppendFixed(out, value, kMessageDecimals);
  return true;
}

}  // namespace

bool IsParameterMessage(std::string_view comment) {
  const std::size_t start = MessageStart(comment);
  return start != 0 && comment.find('#', start) != std::string_view::npos;
}

void AppendMessageWithValues(std::string_view comment, const ParameterStore& store,
                             std::string& out) {
  const std::size_t start = MessageStart(comment);
  out.append(comment.substr(0, start));
  std::size_t at = start;
  while (at < comment.size()) {
    const std::size_t hash = comment.find('#', at);
    if (hash == std::string_view::npos || start == 0) break;
    out.append(comment.substr(at, hash - at));
    at = hash;
    const std::size_t next = hash + 1;
    std::size_t end = next;
    ParameterRef ref;
    if (next < comment.size() && IsDigit(comment[next])) {
      while (end < comment.size() && IsDigit(comment[end])) ++end;
      if (end - next <= kMostParameterDigits) {
        ref.number = static_cast<int>(ParseInteger(comment.substr(next, end - next)));
      }
    } else if (next < comment.size() && comment[next] == '<') {
      end = comment.find('>', next);
      if (end == std::string_view::npos) break;  // as written: no name ends
      for (char c : comment.substr(next + 1, end - next - 1)) {
        if (c != ' ' && c != '\t') ref.name += Upper(c);
      }
      ++end;
    }
    const bool names = ref.number > 0 || !ref.name.empty();
    if (!names || !AppendValue(ref, store, out)) {
      out.append(comment.substr(hash, std::max(end, next) - hash));
    }
    at = std::max(end, next);
  }
  out.append(comment.substr(std::min(at, comment.size())));
}

}  // namespace orvane
