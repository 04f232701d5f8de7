// The "%" line that opens and closes a program file: a mark, not a block of words.
// LexLine reads it as no words; the readings and LinuxCNC's language tell from it where a
// program opened with one ends.
#pragma once

#include <string_view>

namespace orvane {

// True for a line of only "%" (with blanks), which marks a program's start or end.
inline bool IsPercentLine(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return first != std::string_view::npos && first == last && text[first] == '%';
}

}  // namespace orvane
