// A point of the machine's space, and the value that marks a coordinate not given.
#pragma once

namespace orvane {

// Marks a coordinate that a G-code line or a position does not give. A program that
// writes this value itself cannot be told from one that writes nothing.
inline constexpr double kUnset = 999999.0;

inline bool IsKnown(double value) { return value != kUnset; }

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

}  // namespace orvane
