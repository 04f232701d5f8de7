#include "job/JobChanges.h"

#include "job/ProbingSizes.h"

namespace orvane {

JobSettings WithChanges(const JobSettings& job, const JobChanges& changes) {
  JobSettings changed = changes.sizesUnits ? JobWithSizesIn(job, *changes.sizesUnits) : job;
  if (changes.area) {
    changed.xStart = changes.area->xStart;
    changed.yStart = changes.area->yStart;
    changed.xEnd = changes.area->xEnd;
    changed.yEnd = changes.area->yEnd;
  }
  if (changes.points) {
    changed.xPoints = changes.points->x;
    changed.yPoints = changes.points->y;
  }
  if (changes.reading) changed.reading = *changes.reading;
  if (changes.calibration) changed.probeCalibration = *changes.calibration;
  return changed;
}

}  // namespace orvane
