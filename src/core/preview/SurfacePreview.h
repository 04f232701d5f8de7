// A probed surface the preview shows: a copy of what the height lookup reads of the job
// (the probe area and the point counts), the surface itself, the lookup built on them,
// the suspect points and the unit of the legend. The surface is shared and never
// changed, so that a later reading of scan.csv changes the picture only when the dialog
// hands over a new one.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "job/JobSettings.h"
#include "preview/SurfaceMesh.h"
#include "surface/HeightMap.h"
#include "surface/SuspectPoints.h"

namespace orvane {

class SurfacePreview {
 public:
  SurfacePreview(const JobSettings& job, std::shared_ptr<const ProbedSurface> surface,
                 std::vector<SuspectPoint> suspects, std::string unitName);
  SurfacePreview(const SurfacePreview&) = delete;
  SurfacePreview& operator=(const SurfacePreview&) = delete;

  const JobSettings& job() const { return *job_; }
  const ProbedSurface& surface() const { return *surface_; }
  const HeightMap& heights() const { return heights_; }
  std::span<const SuspectPoint> suspects() const { return suspects_; }
  std::string_view unitName() const { return unitName_; }
  const HeightRange& range() const { return range_; }
  // The larger side of the probe area, which the automatic exaggeration measures against.
  double AreaSize() const;

  SurfaceMesh Mesh(double exaggeration) const;

 private:
  std::unique_ptr<JobSettings> job_;  // at one address for the lookup, which refers to it
  std::shared_ptr<const ProbedSurface> surface_;
  HeightMap heights_;
  std::vector<SuspectPoint> suspects_;
  std::string unitName_;
  HeightRange range_;
};

}  // namespace orvane
