#include "probing/SeekTouch.h"

#include <cmath>

#include "gcode/ProgramUnits.h"
#include "probing/ProbeProgramText.h"
#include "text/Number.h"

namespace orvane {
namespace {

double MillimetresPer(LengthUnits units) {
  return units == LengthUnits::kInches ? kMillimetresPerInch : 1.0;
}

std::string Shown(double value) { return FormatFixed(value, kProbeDecimals); }

// "a Z acceleration of 10.0 mm/s^2, grbl's $122"
std::string AccelerationText(double acceleration, std::string_view from) {
  return "a Z acceleration of " + FormatFixed(acceleration, 1) + " mm/s^2, " + std::string(from);
}

}  // namespace

double StoppingDistance(double feed, LengthUnits units, double acceleration) {
  const double speed = feed * MillimetresPer(units) / 60.0;  // mm/s
  return speed * speed / (2.0 * acceleration) / MillimetresPer(units);
}

double SeekFeedCap(LengthUnits units, double acceleration) {
  return std::sqrt(2.0 * acceleration * kMaxSeekOvertravel) * 60.0 / MillimetresPer(units);
}

std::string SeekTouchSizesProblem(const JobSettings& job) {
  if (job.singleTouch.get()) return {};
  for (const auto& [name, value] :
       {std::pair{"Seek Feed", job.seekFeed}, std::pair{"Latch", job.latchDistance}}) {
    if (std::isfinite(value) && value > 0) continue;
    return std::string(name) + " must be above 0 (it is " +
           (std::isfinite(value) ? Shown(value) : std::string("not a number")) +
           "); --single-touch probes each point with one slow touch instead.";
  }
  return {};
}

std::string SeekTouchProblem(const JobSettings& job, LengthUnits units, double acceleration,
                             std::string_view accelerationFrom) {
  if (std::string problem = SeekTouchSizesProblem(job); !problem.empty()) return problem;
  if (job.singleTouch.get()) return {};
  const std::string unitsName(UnitsName(units));
  // Compared as written, so that a feed at the cap as the program prints it passes.
  const double cap = SeekFeedCap(units, acceleration);
  const double stopping = StoppingDistance(job.seekFeed, units, acceleration);
  if (ParseDecimal(Shown(job.seekFeed)) > ParseDecimal(Shown(cap))) {
    return "Seek Feed " + Shown(job.seekFeed) + " " + unitsName + "/min runs on " +
           Shown(stopping) + " " + unitsName + " past the touch before it stops (at " +
           AccelerationText(acceleration, accelerationFrom) + "): more than the " +
           Shown(kMaxSeekOvertravel / MillimetresPer(units)) + " " + unitsName +
           " a probe that is the cutting bit itself bears. The seek feed is at most " + Shown(cap) +
           " " + unitsName + "/min.";
  }
  const double least = kLatchStoppingDistances * stopping;
  if (ParseDecimal(Shown(job.latchDistance)) < ParseDecimal(Shown(least))) {
    return "Latch " + Shown(job.latchDistance) + " " + unitsName + " is too short for Seek Feed " +
           Shown(job.seekFeed) + " " + unitsName + "/min: the seek stops " + Shown(stopping) + " " +
           unitsName + " past the touch (at " + AccelerationText(acceleration, accelerationFrom) +
           "), and the slow touch must start at least twice that above it, so the latch is at "
           "least " +
           Shown(least) + " " + unitsName + ". Lengthen the latch or lower the seek feed.";
  }
  return {};
}

}  // namespace orvane
