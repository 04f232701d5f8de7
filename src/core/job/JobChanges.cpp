#include "job/JobChanges.h"

#include "job/ProbingSizes.h"

namespace orvane {

void TakeChanges(JobSettings& job, const JobChanges& changes) {
  if (changes.sizesUnits) job = JobWithSizesIn(job, *changes.sizesUnits);
  if (changes.area) {
    job.xStart = changes.area->xStart;
    job.yStart = changes.area->yStart;
    job.xEnd = changes.area->xEnd;
    job.yEnd = changes.area->yEnd;
  }
  if (changes.points) {
    job.xPoints = changes.points->x;
    job.yPoints = changes.points->y;
  }
  if (changes.reading) job.reading = *changes.reading;
  if (changes.calibration) job.probeCalibration = *changes.calibration;
}

}  // namespace orvane
