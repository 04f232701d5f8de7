// How far a coordinate may lie and still be one a machine reaches. A number beyond it is a
// slip of the pen (999999, an extra digit) or a placeholder some old readers took for "not
// given": followed, it would send the tool off the table; dropped, the move would go along
// the other axes alone. Both readings refuse the line that holds it, naming the word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geom/LengthUnits.h"
#include "text/Refusal.h"

namespace orvane {

inline constexpr double kFarthestMillimetres = 100000.0;
inline constexpr double kFarthestInches = 4000.0;

// The bound in the units in force: 100,000 mm, 4,000 in; a program that states no units is
// held to the millimetre bound, as it may be in either. Inline: every coordinate read is
// held to it.
inline double FarthestReach(std::optional<LengthUnits> units) {
  return units == LengthUnits::kInches ? kFarthestInches : kFarthestMillimetres;
}

inline bool WithinReach(double value, std::optional<LengthUnits> units) {
  return value >= -FarthestReach(units) && value <= FarthestReach(units);
}

// `what` (a word as written: "coordinate X999999"; a place reached: "X reaches 123456.0000")
// refused as "... beyond any machine's reach (more than 100000 mm)".
Refusal BeyondReach(std::string_view what, std::optional<LengthUnits> units);

// "X reaches 123456.0000": a place a move reaches by steps or offsets.
std::string Reaching(char axis, double value);

}  // namespace orvane
