// The colour of a height on the height map: a perceptual colour map (dark blue-violet
// for the lowest, through teal and green, to yellow for the highest) whose lightness
// rises evenly, so that equal steps of height look like equal steps of colour, also to
// colour-blind eyes and in grey print.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// `fraction` of the way from the lowest height (0) to the highest (1), clamped; a NaN
// (no height) gives grey.
Rgb HeightColour(double fraction);

// The fraction of `height` between `lowest` and `highest`; 0.5 when they are equal.
double HeightFraction(double height, double lowest, double highest);

// "#rrggbb".
std::string HexColour(Rgb colour);

}  // namespace orvane
