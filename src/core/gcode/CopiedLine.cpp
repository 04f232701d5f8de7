#include "gcode/CopiedLine.h"

#include "gcode/LineLexer.h"
#include "text/Number.h"

namespace orvane {
namespace {

// G words that return to a stored position.
constexpr double kReturnToReference = 28.0;
constexpr double kReturnToSecondReference = 30.0;

}  // namespace

AxisSet AxesNamed(std::string_view cleanText) {
  AxisSet axes;
  ForEachLenientWord(cleanText, [&axes](const LenientWord& word) {
    axes.x = axes.x || word.letter == 'X';
    axes.y = axes.y || word.letter == 'Y';
    axes.z = axes.z || word.letter == 'Z';
    return true;
  });
  return axes;
}

bool GoesToStoredPosition(std::string_view cleanText) {
  bool goes = false;
  ForEachLenientWord(cleanText, [&goes](const LenientWord& word) {
    if (word.letter != 'G') return true;
    // Blanks may stand between the G and its number ("G\t28").
    const double number = ParseDecimal(word.rest);
    goes = number == kReturnToReference || number == kReturnToSecondReference;
    return !goes;
  });
  return goes;
}

}  // namespace orvane
