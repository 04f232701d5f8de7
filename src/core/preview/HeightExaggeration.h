// How much the preview stretches heights of the probed surface: a bed that varies by a
// tenth of a millimetre over half a metre looks flat at its true scale. The stretch
// applies to the surface and to the height the compensation added to the path, never
// to the program's own Z, so that the tool still rides the stretched surface and a
// 5 mm retract stays 5 mm.
#pragma once

#include <cstdint>
#include <string>

#include "job/SettingValues.h"

namespace orvane {

// The choices (Exaggeration) and how a setting's value reads as one are in
// job/SettingValues.h.

// The share of the probe area's larger side that the automatic choice makes the
// surface's height range, before rounding down to a friendly factor.
inline constexpr double kAutomaticHeightShare = 0.1;
// The largest factor the automatic choice takes: beyond it a nearly flat surface would
// show only its noise.
inline constexpr double kLargestAutomaticFactor = 10000.0;

// The next choice after `choice`, the first after the last.
Exaggeration NextExaggeration(Exaggeration choice);

// The factor that makes `heightRange` (highest minus lowest) kAutomaticHeightShare of
// `areaSize`, rounded down to 1, 2 or 5 times a power of ten, and kept within 1 and
// kLargestAutomaticFactor. 1 when either is not a positive finite number.
double AutomaticExaggeration(double heightRange, double areaSize);

// The factor of `choice` for that surface.
double ExaggerationFactor(Exaggeration choice, double heightRange, double areaSize);

// What the control shows: "×1", "×10", "×100", "Auto" (with its factor when known: "Auto ×50").
std::string ExaggerationLabel(Exaggeration choice, double factor = 0.0);

}  // namespace orvane
