/*
 * Builds program edits as closures that take a whole program and return a changed copy. The three
 * that drop something run through EachLine, which hands each line to a callback and joins the kept
 * ones again; SetFeedRateFirst works on the whole text instead.
 */
#include "support/Rs274Edits.h"

#include <cctype>

#include "support/TextLines.h"

namespace orvane::testing {
namespace {

// Rebuilds `program` line by line through `edit`, which returns false to drop a line.
std::string EachLine(const std::string& program,
                     const std::function<bool(std::string& line)>& edit) {
  std::string out;
  for (std::string line : SplitLines(program)) {
    // Each kept line gets a newline, so a program whose last line had none gains one.
    if (edit(line)) out += line + '\n';
  }
  return out;
}

bool IsNumberChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

}  // namespace

Rs274Edit DropLinesHolding(std::string text) {
  // The text is captured by value because the returned function outlives this call; the inner
  // callback may use references, as it runs only during EachLine.
  return [text](const std::string& program) {
    // A plain, case-sensitive search, which also matches inside comments.
    return EachLine(program,
                    [&](std::string& line) { return line.find(text) == std::string::npos; });
  };
}

Rs274Edit DropWordsOf(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return [upper](const std::string& program) {
    return EachLine(program, [&](std::string& line) {
      std::string kept;
      // The loop header does not advance k; each branch below must, or the scan would never end.
      for (std::size_t k = 0; k < line.size();) {
        const char c = line[k];
        if (c == ';') {
          kept.append(line, k, std::string::npos);
          break;
        }
        if (c == '(') {
          // A comment left open runs to the end of the line and is kept whole.
          const std::size_t close = line.find(')', k);
          const std::size_t end = close == std::string::npos ? line.size() : close + 1;
          kept.append(line, k, end - k);
          k = end;
          continue;
        }
        if (std::toupper(static_cast<unsigned char>(c)) != upper) {
          kept += c;
          ++k;
          continue;
        }
        // Skips the letter, any spaces, one sign and the digits and points. Dropping K from "G2 X1
        // K-0.5 F100" leaves "G2 X1  F100", with the spaces on both sides kept.
        ++k;
        while (k < line.size() && line[k] == ' ') ++k;
        if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
        while (k < line.size() && IsNumberChar(line[k])) ++k;
      }
      line = kept;
      return true;
    });
  };
}

Rs274Edit DropNestedComments() {
  return [](const std::string& program) {
    return EachLine(program, [](std::string& line) {
      for (std::size_t open = line.find('('); open != std::string::npos;
           open = line.find('(', open + 1)) {
        const std::size_t close = line.find(')', open);
        if (close == std::string::npos) break;
        // When no further "(" exists, find gives npos, the largest value, so the test is false. In
        // "(a) (b (c) d) X1" the first comment passes and the second is cut, leaving "(a)  X1".
        if (line.find('(', open + 1) < close) {
          line.erase(open, line.rfind(')') + 1 - open);
          break;
        }
      }
      return true;
    });
  };
}

Rs274Edit SetFeedRateFirst(std::string feed) {
  return [feed](const std::string& program) {
    const std::size_t first = program.find('\n');
    // Cutting at either line-end character lets "%\r\n" count as a percent line too.
    const bool percent =
        first != std::string::npos && program.substr(0, program.find_first_of("\r\n")) == "%";
    if (!percent) return feed + '\n' + program;
    return program.substr(0, first + 1) + feed + '\n' + program.substr(first + 1);
  };
}

}  // namespace orvane::testing
