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
  if (start == 0) {
    out.append(comment);
    return;
  }
  out.append(comment.substr(0, start));
  std::size_t at = start;
  for (std::size_t hash; (hash = comment.find('#', at)) != std::string_view::npos;) {
    out.append(comment.substr(at, hash - at));
    std::size_t end = hash + 1;  // past what the "#" names
    ParameterRef ref;
    if (end < comment.size() && IsDigit(comment[end])) {
      while (end < comment.size() && IsDigit(comment[end])) ++end;
      if (end - hash - 1 <= kMostParameterDigits) {
        ref.number = static_cast<int>(ParseInteger(comment.substr(hash + 1, end - hash - 1)));
      }
    } else if (end < comment.size() && comment[end] == '<') {
      const std::size_t close = comment.find('>', end);
      if (close == std::string_view::npos) {  // no name ends: the rest as written
        at = hash;
        break;
      }
      for (char c : comment.substr(end + 1, close - end - 1)) {
        if (c != ' ' && c != '\t') ref.name += Upper(c);
      }
      end = close + 1;
    }
    const bool names = ref.number > 0 || !ref.name.empty();
    if (!names || !AppendValue(ref, store, out)) out.append(comment.substr(hash, end - hash));
    at = end;
  }
  out.append(comment.substr(at));
}

}  // namespace orvane
