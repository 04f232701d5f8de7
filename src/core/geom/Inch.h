// The one conversion between the two units a G-code program may be written in.
#pragma once

namespace orvane {

inline constexpr double kMillimetresPerInch = 25.4;  // exactly, by the inch's definition

}  // namespace orvane
