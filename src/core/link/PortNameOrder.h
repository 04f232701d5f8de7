// The order ports are listed in: by name, the number at a name's end compared as a number
// (/dev/ttyUSB2 before /dev/ttyUSB10, COM2 before COM10).
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

inline bool PortNameBefore(std::string_view a, std::string_view b) {
  auto digitsStart = [](std::string_view name) {
    std::size_t at = name.size();
    while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
    return at;
  };
  const std::size_t aDigits = digitsStart(a);
  const std::size_t bDigits = digitsStart(b);
  const std::string_view aStem = a.substr(0, aDigits);
  const std::string_view bStem = b.substr(0, bDigits);
  if (aStem != bStem) return aStem < bStem;
  // Equal stems: the shorter number is the smaller one (no name pads with zeros).
  if (a.size() - aDigits != b.size() - bDigits) return a.size() - aDigits < b.size() - bDigits;
  return a.substr(aDigits) < b.substr(bDigits);
}

}  // namespace orvane
