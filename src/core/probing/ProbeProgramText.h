// The pieces every probing program is written with: numbers "%.4f", no locale.
#pragma once

#include <string>

#include "text/Number.h"

namespace orvane {

inline constexpr int kProbeDecimals = 4;

inline void AppendProbeNumber(std::string& out, char letter, double value) {
  out += letter;
  AppendFixed(out, value, kProbeDecimals);
}

inline void AppendXY(std::string& out, double x, double y) {
  AppendProbeNumber(out, 'X', x);
  AppendProbeNumber(out, 'Y', y);
}

// "G0X..Y..\n" when `separator` is empty, "G0 X.. Y..\n" with a blank.
inline void AppendRapidXY(std::string& out, double x, double y, const char* separator = "") {
  out += "G0";
  out += separator;
  AppendProbeNumber(out, 'X', x);
  out += separator;
  AppendProbeNumber(out, 'Y', y);
  out += '\n';
}

}  // namespace orvane
