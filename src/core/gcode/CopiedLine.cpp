#include "gcode/CopiedLine.h"

#include "gcode/GCodeLine.h"
#include "text/Number.h"

namespace orvane {
namespace {

// G words that return to a stored position.
constexpr double kReturnToReference = 28.0;
constexpr double kReturnToSecondReference = 30.0;

}  // namespace

AxisSet AxesNamed(std::string_view cleanText) {
  AxisSet axes;
  std::size_t pos = 0;
  while (pos < cleanText.size()) {
    if (std::size_t comment = CommentLength(cleanText.substr(pos))) {
      pos += comment;
      continue;
    }
    switch (cleanText[pos]) {
      case 'X':
        axes.x = true;
        break;
      case 'Y':
        axes.y = true;
        break;
      case 'Z':
        axes.z = true;
        break;
      default:
        break;
    }
    ++pos;
  }
  return axes;
}

bool GoesToStoredPosition(std::string_view cleanText) {
  std::size_t pos = 0;
  while (pos < cleanText.size()) {
    if (std::size_t comment = CommentLength(cleanText.substr(pos))) {
      pos += comment;
      continue;
    }
    if (cleanText[pos] != 'G') {
      ++pos;
      continue;
    }
    ++pos;
    std::size_t length = 0;
    const double number = ParseDecimal(cleanText.substr(pos), &length);
    if (length > 0 && (number == kReturnToReference || number == kReturnToSecondReference)) {
      return true;
    }
    pos += length;
  }
  return false;
}

}  // namespace orvane
