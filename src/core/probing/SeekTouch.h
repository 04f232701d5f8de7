// The fast seek before the slow touch of a G38.2 probing program, and the rule its feed
// and the latch keep. A probe move does not stop where the probe trips: the machine runs
// on while it decelerates, v^2 / 2a at the seek feed v and the Z acceleration a. So:
//
// - the seek feed is capped so that this overtravel stays within kMaxSeekOvertravel,
//   which a probe that is the cutting bit itself (a PCB engraving bit or drill, its tip
//   touching the copper) bears: pressed no deeper than an isolation cut goes;
// - the latch, the back-off from where the seek stopped, leaves the slow touch at least
//   twice that stopping distance above the trip point (the latch is at least three times
//   it), so that the slow touch meets the surface at its own feed, as repeatable as a
//   single slow touch from the approach height.
//
// A program file cannot know the machine's acceleration: it is judged at
// kAssumedZAcceleration, grbl's own default for Z ($122) and below what machines are set
// to, so that the real overtravel is shorter. A live run with grbl judges it again at the
// machine's $122.
#pragma once

#include <string>
#include <string_view>

#include "geom/LengthUnits.h"
#include "job/JobSettings.h"

namespace orvane {

inline constexpr double kAssumedZAcceleration = 10.0;  // mm/s^2
inline constexpr double kMaxSeekOvertravel = 0.05;     // mm
// The latch is at least this many stopping distances: one to come back up to the trip
// point, two more above it for the slow touch to start from.
inline constexpr double kLatchStoppingDistances = 3.0;

// How far a move at `feed` (per minute, in `units`) runs on after the probe trips, in
// `units`, decelerating at `acceleration` mm/s^2.
double StoppingDistance(double feed, LengthUnits units, double acceleration);

// The fastest seek feed (per minute, in `units`) whose overtravel at `acceleration`
// stays within kMaxSeekOvertravel.
double SeekFeedCap(LengthUnits units, double acceleration);

// Why the job's seek feed and latch cannot be used at all (not above 0); empty when they
// can, or when the job probes with a single touch.
std::string SeekTouchSizesProblem(const JobSettings& job);

// Why the job's seek feed and latch (in `units`) do not keep the rule at `acceleration`
// (mm/s^2, where it comes from in `accelerationFrom`); empty when they do, or when the job
// probes with a single touch.
std::string SeekTouchProblem(const JobSettings& job, LengthUnits units, double acceleration,
                             std::string_view accelerationFrom);

// Where a program file's acceleration comes from, for SeekTouchProblem.
inline constexpr std::string_view kAssumedAccelerationFrom =
    "assumed for a program file (grbl's default $122, below what machines are set to)";

}  // namespace orvane
