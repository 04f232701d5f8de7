#include "gcode/ProgramUnits.h"

namespace orvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void UnitsWatcher::See(std::string_view line) {
  bool inComment = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inComment) {
      inComment = c != ')';
      continue;
    }
    if (c == '(') {
      inComment = true;
      continue;
    }
    if (c == ';') return;
    if (c != 'G' && c != 'g') continue;
    // The word's number, blanks and leading zeros allowed: "G21", "G 21", "G021".
    std::size_t k = i + 1;
    while (k < line.size() && IsBlank(line[k])) ++k;
    while (k < line.size() && line[k] == '0') ++k;
    if (k + 1 >= line.size() || line[k] != '2') continue;
    const char unit = line[k + 1];
    const bool wordEnds = k + 2 >= line.size() || (!IsDigit(line[k + 2]) && line[k + 2] != '.');
    if (!wordEnds) continue;
    if (unit == '0') inches_ = true;
    if (unit == '1') millimetres_ = true;
  }
}

ProgramUnits UnitsWatcher::units() const {
  if (inches_ && millimetres_) return ProgramUnits::kBoth;
  if (inches_) return ProgramUnits::kInches;
  if (millimetres_) return ProgramUnits::kMillimetres;
  return ProgramUnits::kUnstated;
}

}  // namespace orvane
