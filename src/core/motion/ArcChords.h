// The chords that replace an arc of the modal reading, in any of the three planes, by
// the same division (and chord error) as the arcs of the strict reading.
#pragma once

#include <functional>

#include "geom/Point3.h"
#include "motion/MoveSink.h"

namespace orvane {

// Calls `chordEnd` with the end of each chord in order, in X, Y, Z; the last is the
// arc's end point exactly. Further turns (P) come first as full circles, and the linear
// axis changes evenly over the whole angle swept.
void ForEachArcChord(const ArcMove& arc, const std::function<void(const Point3&)>& chordEnd);

}  // namespace orvane
