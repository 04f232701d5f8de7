#include "commands/BrowseCommand.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/JobFiles.h"
#include "commands/StatusText.h"
#include "gcode/ProgramReading.h"
#include "gcode/ProgramUnits.h"
#include "preview/ToolpathExtent.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

// The probe area counts as the extent when no coordinate differs by more.
constexpr double kAreaTolerance = 0.001;

// A bound still at its start value (or beyond it) was never set by a usable coordinate.
void ResetUnsetBound(double& bound) {
  if (std::abs(bound) >= kUnset) bound = 0.0;
}

}  // namespace

bool ProbeAreaDiffersFromExtent(const ProbeArea& area, const ProgramExtent& extent) {
  return std::abs(area.xStart - extent.min.x) > kAreaTolerance ||
         std::abs(area.yStart - extent.min.y) > kAreaTolerance ||
         std::abs(area.xEnd - extent.max.x) > kAreaTolerance ||
         std::abs(area.yEnd - extent.max.y) > kAreaTolerance;
}

BoundsScan ScanGCodeBounds(TextLineReader& input, Reading reading, const ProbeArea& area,
                           CommandUi& ui, SegmentWriter& segments) {
  ToolpathExtent toolpath(segments);
  // The scan finds a line's motion word once its spaces are gone, as it always has.
  ReadProgram(input, reading, toolpath, MotionWordSpaces::kRemoved);
  BoundsScan scan;
  scan.refusal = toolpath.refusal();
  if (input.Cancelled()) return scan;  // no extent: the scan did not end

  ProgramExtent& extent = scan.extent;
  extent = {toolpath.min(),    toolpath.max(),       toolpath.cutMin(),
            toolpath.cutMax(), toolpath.firstCutZ(), true};
  // The cuts' bounds keep their start values where no cut gave the axis: no cut there.
  for (double* bound :
       {&extent.min.x, &extent.min.y, &extent.min.z, &extent.max.x, &extent.max.y, &extent.max.z}) {
    ResetUnsetBound(*bound);
  }

  ui.ExtentScanned(extent);
  // The extent of a refused program is no program's: it is not offered as the area.
  if (!scan.refusal && ProbeAreaDiffersFromExtent(area, extent) &&
      ui.Ask(Question::kAdoptExtent, {})) {
    scan.adopted = ProbeArea{extent.min.x, extent.min.y, extent.max.x, extent.max.y};
  }
  return scan;
}

ProgramScan ScanProgramFile(const std::string& path, const JobSettings& job, CommandUi& ui,
                            SegmentWriter& segments) {
  ProgramScan scan;
  Reading reading = job.reading.get();
  JobChanges& changes = scan.outcome.changes;
  auto cannotOpen = [&path, &scan](std::error_code error) {
    const JobChanges taken = scan.outcome.changes;
    scan.outcome = Failed(messages::kCantOpenInputFile, DescribeFileError(path, error));
    scan.outcome.changes = taken;
    return scan;
  };
  std::error_code error;
  std::optional<TextLineReader> input = TextLineReader::Open(path, &error);
  if (!input) return cannotOpen(error);
  input->SetProgressCallback([&ui](const ReadProgress& progress) { return ui.Progress(progress); });
  UnitsWatcher units;
  input->SetLineWatcher([&units](std::string_view line) { units.See(line); });

  if (reading == Reading::kStrict) {
    const StrictReadingGap gap = FindStrictReadingGap(*input);
    if (!input->Cancelled() && gap.moves > 0 &&
        ui.Ask(Question::kModalReading, ModalGapText(gap.moves, gap.firstLine))) {
      reading = Reading::kModal;
      changes.reading = reading;
    }
    if (!input->Rewind()) return cannotOpen({});
  }
  segments.BeginSegmentFile(JobFiles(job).originalToolpath);
  BoundsScan bounds = ScanGCodeBounds(*input, reading, AreaOf(job), ui, segments);
  changes.area = bounds.adopted;
  const std::string fileName = Utf8FromPath(PathFromUtf8(path).filename());
  if (input->Cancelled()) {
    segments.DiscardSegmentFile();
    scan.outcome.cancelled = true;
    scan.outcome.status = ScanCancelledStatus(fileName);
    return scan;
  }
  const ProgramExtent& extent = bounds.extent;
  segments.FinishSegmentFile(static_cast<float>(extent.min.x), static_cast<float>(extent.min.y),
                             static_cast<float>(extent.min.z), static_cast<float>(extent.max.x),
                             static_cast<float>(extent.max.y), static_cast<float>(extent.max.z));
  scan.read = true;
  scan.extent = extent;
  scan.units = units.units();
  scan.outcome.succeeded = !bounds.refusal;
  scan.outcome.refusal = std::move(bounds.refusal);
  scan.outcome.status =
      ScanStatus(fileName, input->Progress().linesRead, extent.min, extent.max, scan.units);
  return scan;
}

}  // namespace orvane
