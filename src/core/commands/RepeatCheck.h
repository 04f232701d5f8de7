// The first point probed again at the end of the probing program, against its first
// touch: the machine, the probe or the work's temperature drifted while the grid was
// probed when the two differ by more than the probe repeats. Run reports the difference
// and asks before it writes when it is beyond kRepeatTolerance, or when a program that
// repeats its first point left no repeat.
#pragma once

#include <string>

#include "commands/ProbeMapReading.h"
#include "geom/LengthUnits.h"

namespace orvane {

// How far the two touches of one point may lie apart: a good probe repeats within a few
// hundredths of a millimetre, and the heights of the grid can be trusted no better.
inline constexpr double kRepeatToleranceMillimetres = 0.02;
inline constexpr double kRepeatToleranceInches = 0.0008;
double RepeatTolerance(LengthUnits units);

struct RepeatCheck {
  std::string note;     // what the repeat showed, for the report; empty without a repeat
  std::string finding;  // why to ask before running; empty when the repeat is within tolerance
};

// The repeat of `map`: the record's two touches (grbl), or its first point and the line
// LinuxCNC logged to the file the record names (which must be no older than scan.csv).
RepeatCheck CheckRepeat(const ProbeMap& map);

// True when `again` lies within RepeatTolerance of `first`, both as scan.csv writes them.
bool RepeatsWithinTolerance(double first, double again, LengthUnits units);

// "the first point probed again at the end reads Z -0.0950, its first touch Z -0.1000:
// 0.0050 mm apart (within 0.0200)"
std::string RepeatText(double first, double again, LengthUnits units);

}  // namespace orvane
