#include "language/NumberText.h"

#include <charconv>

namespace orvane {

void AppendRoundTrip(std::string& out, double value) {
  // The longest plain decimal a double needs: 309 digits before the point of the largest,
  // 1074 after it for the smallest, and the sign.
  char text[1100];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  out.append(text, written.ptr);
}

}  // namespace orvane
