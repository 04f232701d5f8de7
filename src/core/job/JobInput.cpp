#include "job/JobInput.h"

namespace orvane {
namespace {

template <typename T, typename Field>
void Take(const std::optional<T>& given, Field& field) {
  if (given) field = *given;
}

}  // namespace

JobSettings WithInput(const JobSettings& job, const JobInput& input) {
  JobSettings taken = job;
  Take(input.xStart, taken.xStart);
  Take(input.yStart, taken.yStart);
  Take(input.xEnd, taken.xEnd);
  Take(input.yEnd, taken.yEnd);
  Take(input.xPoints, taken.xPoints);
  Take(input.yPoints, taken.yPoints);
  Take(input.xOffset, taken.xOffset);
  Take(input.yOffset, taken.yOffset);
  Take(input.probeCalibration, taken.probeCalibration);
  Take(input.probeClearance, taken.probeClearance);
  Take(input.probeDepth, taken.probeDepth);
  Take(input.probeFeed, taken.probeFeed);
  Take(input.seekFeed, taken.seekFeed);
  Take(input.latchDistance, taken.latchDistance);
  Take(input.rapidRate, taken.rapidRate);
  Take(input.autoRun, taken.autoRun);
  Take(input.singleTouch, taken.singleTouch);
  Take(input.machineRetract, taken.machineRetract);
  Take(input.controller, taken.controller);
  Take(input.probeUnits, taken.probeUnits);
  Take(input.splitRule, taken.splitRule);
  Take(input.reading, taken.reading);
  return taken;
}

}  // namespace orvane
