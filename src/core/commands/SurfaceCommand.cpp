#include "commands/SurfaceCommand.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "commands/CommandUi.h"
#include "commands/ProbeMapReading.h"
#include "commands/SurfaceText.h"
#include "geom/LengthUnits.h"
#include "preview/HeightMapSvg.h"
#include "preview/SurfaceMesh.h"
#include "probing/ScanResults.h"
#include "surface/HeightMap.h"
#include "surface/SurfaceFigures.h"
#include "surface/SuspectPoints.h"
#include "text/Number.h"
#include "text/OutputFile.h"

namespace orvane {
namespace {

// The program's own units when it states one, else the units setting.
LengthUnits SurfaceUnits(const JobSettings& job, const ProgramScan* program) {
  if (program != nullptr && program->units == ProgramUnits::kInches) return LengthUnits::kInches;
  if (program != nullptr && program->units == ProgramUnits::kMillimetres) {
    return LengthUnits::kMillimetres;
  }
  return job.probeUnits.get() == LengthUnits::kInches ? LengthUnits::kInches
                                                      : LengthUnits::kMillimetres;
}

// Writes the picture to `path` in one piece; nullopt when written, else the failure.
std::optional<CommandOutcome> WritePicture(const JobSettings& job, const ProbedSurface& surface,
                                           const SuspectCheck& check, const ProgramScan* program,
                                           LengthUnits units, const std::string& path) {
  // The surface the job's split compensates over, as the preview draws it.
  const HeightMap heights(job, surface);
  const SurfaceMesh mesh = BuildSurfaceMesh(heights, check.suspects, 1.0);
  HeightMapPicture picture;
  picture.mesh = &mesh;
  picture.suspects = check.suspects;
  if (program != nullptr && program->read) {
    const ProgramExtent& extent = program->extent;
    picture.outline = PlanOutline{extent.min.x, extent.min.y, extent.max.x, extent.max.y};
  }
  picture.unitName = units == LengthUnits::kInches ? "in" : "mm";
  OutputFile output;
  if (!output.Open(path)) {
    return Failed(messages::kCantOpenOutputFile, DescribeFileError(path, output.error()));
  }
  output.Write(HeightMapSvg(picture));
  if (!output.Commit()) {
    return Failed(messages::kFileCreationFailed, DescribeFileError(path, output.error()));
  }
  return std::nullopt;
}

}  // namespace

CommandOutcome SurfaceCommand(const JobSettings& job, const ProgramScan* program,
                              const std::string& svgPath) {
  CommandOutcome failure;
  const std::optional<ProbeMap> map = ReadProbeMap(job, JobFiles(job), {}, failure);
  if (!map) return failure;
  const ProbedSurface& surface = *map->surface;
  const std::optional<SurfaceFigures> figures =
      MeasureSurface(surface.grid, job.xPoints, job.yPoints);
  if (!figures) {
    return Failed(messages::kCsvFileError, "the probe results define no plane");
  }
  // The map's own units when its record gives them.
  const LengthUnits units = map->recordUnits.value_or(SurfaceUnits(job, program));
  const SuspectCheck check = FindSuspectPoints(
      surface.grid, job.xPoints, job.yPoints,
      units == LengthUnits::kInches ? kSmallestSuspectInches : kSmallestSuspectMillimetres);
  CommandOutcome outcome;
  outcome.report =
      DescribeSurface(*figures, check) + DescribeTriangles(TrianglesForSplit(job.splitRule.get()));
  outcome.status = "Read " + std::string(kScanFileName) + ": " + SurfaceInShort(*figures);
  if (!svgPath.empty()) {
    if (std::optional<CommandOutcome> failed =
            WritePicture(job, surface, check, program, units, svgPath)) {
      return *failed;
    }
    outcome.writtenFile = svgPath;
  }
  outcome.succeeded = true;
  return outcome;
}

}  // namespace orvane
