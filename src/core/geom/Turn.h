// The turn, each way the program counts it, declared once.
#pragma once

#include <numbers>

namespace orvane {

inline constexpr double kTurnRadians = 2.0 * std::numbers::pi;

// The turn and the half turn as the arc division and the height lookup take them, in
// single precision and cut to six figures (a little below 2π and π). The divisions, their
// rounding and the triangle a point falls in are those the machinists' earlier outputs
// were made with: these exact values are part of the output, which 2π would move.
inline constexpr float kTurnSingle = 6.28318F;      // radians
inline constexpr float kHalfTurnSingle = 3.14159F;  // radians

inline constexpr float kDegreesPerTurn = 360.0F;
inline constexpr float kDegreesPerHalfTurn = 180.0F;

}  // namespace orvane
