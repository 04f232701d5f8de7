#include "dialog/DialogUnits.h"

#include <cstdint>

namespace orvane::app {

BaseUnits BaseUnitsFromMetrics(int sampleWidth, int fontHeight) {
  // Half the width of the 52 letters per 26, plus one, halved: the average rounded.
  return {(sampleWidth / 26 + 1) / 2, fontHeight};
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t product = std::int64_t{a} * b;
  std::int64_t half = (c < 0 ? -std::int64_t{c} : std::int64_t{c}) / 2;
  bool negative = (product < 0) != (c < 0);
  std::int64_t magnitude = (product < 0 ? -product : product) + half;
  std::int64_t quotient = magnitude / (c < 0 ? -std::int64_t{c} : std::int64_t{c});
  return static_cast<int>(negative ? -quotient : quotient);
}

DialogRect MapControlRect(const DialogRect& units, const BaseUnits& base) {
  return {MulDiv(units.x, base.x, 4), MulDiv(units.y, base.y, 8), MulDiv(units.width, base.x, 4),
          MulDiv(units.height, base.y, 8)};
}

DialogRect MapDialogRect(int left, int top, int right, int bottom, const BaseUnits& base) {
  int pixelLeft = MulDiv(left, base.x, 4);
  int pixelTop = MulDiv(top, base.y, 8);
  return {pixelLeft, pixelTop, MulDiv(right, base.x, 4) - pixelLeft,
          MulDiv(bottom, base.y, 8) - pixelTop};
}

}  // namespace orvane::app
