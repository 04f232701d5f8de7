// The lines that mark a program rather than move the machine: the "%" that opens and
// closes a program file, and the comment that opens every program the modal reading's
// output was written as, which that reading refuses to compensate again.
#pragma once

#include <string_view>

namespace orvane {

// The first line of every program the modal reading writes starts with this comment,
// followed by the surface file it was compensated over. A program that starts with it
// is refused: compensating it again would add the surface twice.
inline constexpr std::string_view kModalOutputMarker = "(ORVANE MODAL COMPENSATED OVER ";

// True for a line of only "%" (with blanks), which marks a program's start or end.
inline bool IsPercentLine(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return first != std::string_view::npos && first == last && text[first] == '%';
}

}  // namespace orvane
