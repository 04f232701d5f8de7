// A point of the machine's space, and the value that marks a coordinate not known.
#pragma once

namespace orvane {

// Where a program is read, a coordinate a line does not give is std::optional
// (gcode/GCodeLine.h, motion/MoveSink.h's AxisPoint): every number a program may write is
// a value there, this one included. This marker stays for what holds plain doubles: the
// settings' probe area not set, an extent's starting bounds, and the compensated writer's
// axes not known, where a Z-only feed at an X or Y not known looks its height up at this
// far-off place.
inline constexpr double kUnset = 999999.0;

inline bool IsKnown(double value) { return value != kUnset; }

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

}  // namespace orvane
