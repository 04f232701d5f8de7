#include "job/JobInput.h"

namespace orvane {
namespace {

template <typename T, typename Field>
void Take(const std::optional<T>& given, Field& field) {
  if (given) field = *given;
}

}  // namespace

void TakeInput(JobSettings& job, const JobInput& input) {
  Take(input.xStart, job.xStart);
  Take(input.yStart, job.yStart);
  Take(input.xEnd, job.xEnd);
  Take(input.yEnd, job.yEnd);
  Take(input.xPoints, job.xPoints);
  Take(input.yPoints, job.yPoints);
  Take(input.xOffset, job.xOffset);
  Take(input.yOffset, job.yOffset);
  Take(input.probeCalibration, job.probeCalibration);
  Take(input.probeClearance, job.probeClearance);
  Take(input.probeDepth, job.probeDepth);
  Take(input.probeFeed, job.probeFeed);
  Take(input.seekFeed, job.seekFeed);
  Take(input.latchDistance, job.latchDistance);
  Take(input.rapidRate, job.rapidRate);
  Take(input.autoRun, job.autoRun);
  Take(input.singleTouch, job.singleTouch);
  Take(input.machineRetract, job.machineRetract);
  Take(input.controller, job.controller);
  Take(input.probeUnits, job.probeUnits);
  Take(input.splitRule, job.splitRule);
  Take(input.reading, job.reading);
}

}  // namespace orvane
