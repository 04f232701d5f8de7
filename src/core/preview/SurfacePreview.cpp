#include "preview/SurfacePreview.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

std::unique_ptr<JobSettings> CopyForLookup(const JobSettings& job) {
  auto copy = std::make_unique<JobSettings>();
  copy->xStart = job.xStart;
  copy->yStart = job.yStart;
  copy->xEnd = job.xEnd;
  copy->yEnd = job.yEnd;
  copy->xPoints = job.xPoints;
  copy->yPoints = job.yPoints;
  copy->probeCalibration = job.probeCalibration;
  copy->splitRule = job.splitRule;  // the surface shown is the one the split compensates over
  return copy;
}

}  // namespace

SurfacePreview::SurfacePreview(const JobSettings& job, std::shared_ptr<const ProbedSurface> surface,
                               std::vector<SuspectPoint> suspects, std::string unitName)
    : job_(CopyForLookup(job)),
      surface_(std::move(surface)),
      heights_(*job_, *surface_),
      suspects_(std::move(suspects)),
      unitName_(std::move(unitName)),
      range_(ProbedHeightRange(surface_->grid, job_->xPoints, job_->yPoints)) {}

double SurfacePreview::AreaSize() const {
  return std::max(std::fabs(job_->xEnd - job_->xStart), std::fabs(job_->yEnd - job_->yStart));
}

SurfaceMesh SurfacePreview::Mesh(double exaggeration) const {
  return BuildSurfaceMesh(heights_, suspects_, exaggeration);
}

}  // namespace orvane
