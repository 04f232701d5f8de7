#include "commands/PreviewSurface.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "commands/ProbeMapReading.h"
#include "commands/ScanChecks.h"
#include "gcode/ProgramUnits.h"
#include "surface/SuspectPoints.h"
#include "text/FileSystem.h"
#include "text/Utf8Path.h"

namespace orvane {

namespace {

// The preview of `surface`, read for `job`, whose heights are in `units`.
std::unique_ptr<SurfacePreview> Preview(const JobSettings& job,
                                        std::shared_ptr<const ProbedSurface> surface,
                                        LengthUnits units) {
  SuspectCheck check = FindSuspectPoints(
      surface->grid, job.xPoints, job.yPoints,
      units == LengthUnits::kInches ? kSmallestSuspectInches : kSmallestSuspectMillimetres);
  return std::make_unique<SurfacePreview>(job, std::move(surface), std::move(check.suspects),
                                          std::string(UnitsName(units)));
}

}  // namespace

std::unique_ptr<SurfacePreview> SurfaceAfterRun(const JobSettings& job,
                                                std::shared_ptr<const ProbedSurface> surface,
                                                const std::string& pathText) {
  // The heights' units: as Run read the map, by its record.
  CommandOutcome failure;
  const std::optional<ProbeMap> record = ReadMapRecordFor(job, JobFiles(job), pathText, failure);
  return Preview(job, std::move(surface), record ? record->units : FirstStatedUnits(pathText));
}

PreviewSurfaceLoad SurfaceAtBrowse(const JobSettings& job, const std::string& pathText) {
  PreviewSurfaceLoad load;
  const JobFiles files(job);
  std::error_code error;
  if (!std::filesystem::exists(PathFromUtf8(files.scan), error)) return load;
  CommandOutcome failure;
  const std::optional<ProbeMap> map = ReadProbeMap(job, files, pathText, failure);
  if (!map) {
    load.whyNot = ReasonOf(failure);
    return load;
  }
  const std::string findings = FindScanDoubts(*map);
  if (!findings.empty()) {
    load.whyNot = findings;
    return load;
  }
  load.surface = Preview(map->job, map->surface, map->units);
  return load;
}

}  // namespace orvane
