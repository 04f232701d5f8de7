// The probed surface the preview shows: after Run, the results Run accepted; at Browse,
// scan.csv when it passes Run's checks for the program without a question. Results
// that do not pass are not shown, and the reason goes to the status line.
#pragma once

#include <memory>
#include <string>

#include "job/JobSettings.h"
#include "preview/SurfacePreview.h"

namespace orvane {

struct PreviewSurfaceLoad {
  std::unique_ptr<SurfacePreview> surface;  // null when there is none to show
  std::string whyNot;                       // when scan.csv is there but not shown: why; else empty
};

// After a Run that succeeded: `surface` holds the results it checked and the operator
// accepted, suspect points included.
std::unique_ptr<SurfacePreview> SurfaceAfterRun(const JobSettings& job,
                                                std::shared_ptr<const ProbedSurface> surface,
                                                const std::string& pathText);

// At Browse: scan.csv from the program folder read for the job. No surface and no reason
// when there is no scan.csv.
PreviewSurfaceLoad SurfaceAtBrowse(const JobSettings& job, const std::string& pathText);

}  // namespace orvane
