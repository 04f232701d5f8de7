// Judges a compensated program by what LinuxCNC's rs274 makes of it: the moves of the
// output, with the surface taken off again, must follow the moves of the input in
// order, feed moves within the chord error, rapids at the same X, Y, and no move the
// input does not make.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/Rs274.h"

namespace orvane::testing {

struct PathPoint {
  double x = 0, y = 0, z = 0;
};

// One straight piece of a canonical path; arcs are cut into pieces much finer than
// the chord error.
struct PathPiece {
  bool rapid = false;
  PathPoint from, to;
  int move = 0;         // index of the canonical move it comes from
  int programLine = 0;  // rs274's counter of that move
  // How far chords may stray besides the chord error: an arc whose end lies off its
  // circle is a spiral on the controller, while chords keep the start radius until the
  // last one.
  double slack = 0.0;
};

// The pieces of every STRAIGHT_TRAVERSE, STRAIGHT_FEED and ARC_FEED, from (0, 0, 0),
// following SELECT_PLANE, in the coordinates in force as the program starts: the offsets
// it sets itself (SET_G92_OFFSET, SET_G5X_OFFSET) are taken off again, as the probe map
// stays where it was probed.
std::vector<PathPiece> CanonicalPath(const std::vector<CanonCall>& calls);

// The calls with the lengths of every move in millimetres: rs274 prints them in the units
// in force (USE_LENGTH_UNITS), which a program that states both changes part-way.
std::vector<CanonCall> CallsInMillimetres(std::vector<CanonCall> calls);

struct PathCheckResult {
  bool passed = false;
  std::string failure;  // what did not follow, when not passed
  std::size_t outputMoves = 0;
  std::size_t inputMoves = 0;
};

// `height(x, y)` is the surface the output was compensated over; `rapidOffset` the
// highest probed height; `tolerance` the allowed distance from the input's path. A rapid
// may keep its Z while the program has not given one yet (rs274 then assumes 0 in both),
// and anywhere when `copiedRapids` (the program has G53, G28 or G30 lines, copied as
// they are). `samePoint` is how far two points rs274 printed may lie apart and be one:
// its four decimals, of millimetres, or of inches when the calls were converted from them
// (0.0013 mm).
inline constexpr double kPrintedSamePoint = 0.0002;
PathCheckResult CheckPathFollows(const std::vector<PathPiece>& input,
                                 const std::vector<PathPiece>& output,
                                 const std::function<double(double, double)>& height,
                                 double rapidOffset, double tolerance, bool copiedRapids = false,
                                 double samePoint = kPrintedSamePoint);

}  // namespace orvane::testing
