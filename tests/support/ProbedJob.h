// A job with the probe results of its grid beside it, as Run has them once it read
// scan.csv: what the tests of the height lookup, the writer and the preview build their
// surfaces in. It passes as the job where a JobSettings is asked for; the surface goes to
// HeightMap and the commands' surface parameters.
#pragma once

#include <memory>

#include "job/JobSettings.h"
#include "surface/ProbedSurface.h"

namespace orvane::testing {

struct ProbedJob : JobSettings {
  ProbedJob() = default;
  // Not explicit: any job converts, its surface not yet probed.
  ProbedJob(const JobSettings& job) : JobSettings(job) {}
  ProbedSurface surface;
};

// A copy of the job's surface to hand to the preview, which keeps it.
inline std::shared_ptr<const ProbedSurface> SharedSurface(const ProbedJob& job) {
  return std::make_shared<const ProbedSurface>(job.surface);
}

}  // namespace orvane::testing
