// The two units a G-code program may be written in, and the one conversion between them.
#pragma once

#include <cstdint>

namespace orvane {

// A length unit: of a program's moves (G20, G21), of a probing program, of a probe log.
// Stored as JobSettings::probeUnits and the PUNT line of the settings: the values stay.
enum class LengthUnits : std::int32_t { kMillimetres = 0, kInches = 1 };

inline constexpr double kMillimetresPerInch = 25.4;  // exactly, by the inch's definition

}  // namespace orvane
