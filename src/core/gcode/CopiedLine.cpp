#include "gcode/CopiedLine.h"

namespace orvane {

AxisSet AxesNamed(const Block& block) { return {block.Has('X'), block.Has('Y'), block.Has('Z')}; }

bool GoesToStoredPosition(const Block& block) {
  for (const Word& word : block.words) {
    if (word.letter != 'G') continue;
    // Blanks may stand between the G and its number ("G\t28"), which the value is read past.
    const std::optional<CodeTenths> code = CodeOf(word.value);
    if (code == gcode::kReturnHome || code == gcode::kReturnSecondHome) return true;
  }
  return false;
}

}  // namespace orvane
