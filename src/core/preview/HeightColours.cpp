#include "preview/HeightColours.h"

#include <array>
#include <cmath>

namespace orvane {
namespace {

// Nine evenly spaced stops of the map; between them the colour is interpolated.
constexpr std::array<Rgb, 9> kStops = {{
    {0x44, 0x01, 0x54},
    {0x47, 0x2c, 0x7a},
    {0x3b, 0x51, 0x8b},
    {0x2c, 0x71, 0x8e},
    {0x21, 0x90, 0x8d},
    {0x27, 0xad, 0x81},
    {0x5c, 0xc8, 0x63},
    {0xaa, 0xdc, 0x32},
    {0xfd, 0xe7, 0x25},
}};
constexpr Rgb kNoHeight = {0x80, 0x80, 0x80};

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double share) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
}

}  // namespace

Rgb HeightColour(double fraction) {
  if (std::isnan(fraction)) return kNoHeight;
  const double clamped = fraction < 0 ? 0.0 : fraction > 1 ? 1.0 : fraction;
  const double position = clamped * (kStops.size() - 1);
  const auto stop = static_cast<std::size_t>(position);
  if (stop + 1 >= kStops.size()) return kStops.back();
  const double share = position - static_cast<double>(stop);
  const Rgb& low = kStops[stop];
  const Rgb& high = kStops[stop + 1];
  return {Mix(low.red, high.red, share), Mix(low.green, high.green, share),
          Mix(low.blue, high.blue, share)};
}

double HeightFraction(double height, double lowest, double highest) {
  if (!(highest > lowest)) return 0.5;
  return (height - lowest) / (highest - lowest);
}

std::string HexColour(Rgb colour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0x0f];
  }
  return text;
}

}  // namespace orvane
