#include "commands/PreviewSurface.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "commands/ScanChecks.h"
#include "gcode/ProgramUnits.h"
#include "probing/ScanResults.h"
#include "surface/SuspectPoints.h"
#include "text/FileSystem.h"
#include "text/Utf8Path.h"

namespace orvane {

std::unique_ptr<SurfacePreview> SurfaceAfterRun(const JobSettings& job,
                                                std::shared_ptr<const ProbedSurface> surface,
                                                const std::string& pathText) {
  const LengthUnits units = FirstStatedUnits(pathText);
  SuspectCheck check = FindSuspectPoints(
      surface->grid, job.xPoints, job.yPoints,
      units == LengthUnits::kInches ? kSmallestSuspectInches : kSmallestSuspectMillimetres);
  return std::make_unique<SurfacePreview>(job, std::move(surface), std::move(check.suspects),
                                          std::string(UnitsName(units)));
}

PreviewSurfaceLoad SurfaceAtBrowse(const JobSettings& job, const std::string& pathText) {
  PreviewSurfaceLoad load;
  std::error_code error;
  if (!std::filesystem::exists(PathFromUtf8(JoinPath(job.programDir, kScanFileName)), error)) {
    return load;
  }
  auto read = std::make_shared<ProbedSurface>();
  if (const std::optional<ScanResultsError> refused = ReadProbeResults(job, *read)) {
    load.whyNot = refused->reason;
    return load;
  }
  const std::string findings = FindScanDoubts(job, *read, pathText, FirstStatedUnits(pathText));
  if (!findings.empty()) {
    load.whyNot = findings;
    return load;
  }
  load.surface = SurfaceAfterRun(job, std::move(read), pathText);
  return load;
}

}  // namespace orvane
