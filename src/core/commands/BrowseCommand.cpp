#include "commands/BrowseCommand.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/StatusText.h"
#include "gcode/ProgramReading.h"
#include "gcode/ProgramUnits.h"
#include "preview/ToolpathExtent.h"
#include "text/Number.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

// The probe area counts as the extent when no coordinate differs by more.
constexpr double kAreaTolerance = 0.001;
constexpr int kShownDecimals = 4;  // as the dialog shows them

// A bound still at its start value (or beyond it) was never set by a usable coordinate.
void ResetUnsetBound(double& bound) {
  if (std::abs(bound) >= kUnset) bound = 0.0;
}

}  // namespace

bool ProbeAreaDiffersFromExtent(const JobState& job) {
  return std::abs(job.xStart - job.gcodeMin.x) > kAreaTolerance ||
         std::abs(job.yStart - job.gcodeMin.y) > kAreaTolerance ||
         std::abs(job.xEnd - job.gcodeMax.x) > kAreaTolerance ||
         std::abs(job.yEnd - job.gcodeMax.y) > kAreaTolerance;
}

std::string DescribeAreaAgainstExtent(const JobState& job) {
  auto range = [](std::string& text, char axis, double from, double to) {
    text += axis;
    text += ' ';
    AppendFixed(text, from, kShownDecimals);
    text += " to ";
    AppendFixed(text, to, kShownDecimals);
  };
  std::string text = "the probe area ";
  range(text, 'X', job.xStart, job.xEnd);
  text += ", ";
  range(text, 'Y', job.yStart, job.yEnd);
  text += " differs from the program's extent ";
  range(text, 'X', job.gcodeMin.x, job.gcodeMax.x);
  text += ", ";
  range(text, 'Y', job.gcodeMin.y, job.gcodeMax.y);
  return text;
}

void ScanGCodeBounds(TextLineReader& input, JobState& job, CommandUi& ui, SegmentWriter& segments) {
  ToolpathExtent extent(segments);
  // The scan finds a line's motion word once its spaces are gone, as it always has.
  ReadProgram(input, ReadingOf(job.modalReading), extent, MotionWordSpaces::kRemoved);
  if (extent.refusedLine() != 0) ui.ShowRefusal(extent.refusedLine(), extent.refusal());
  const bool refused = extent.refusedLine() != 0;
  if (input.Cancelled()) return;  // the caller puts the old extent back

  job.gcodeMin = extent.min();
  job.gcodeMax = extent.max();
  for (double* bound : {&job.gcodeMin.x, &job.gcodeMin.y, &job.gcodeMin.z, &job.gcodeMax.x,
                        &job.gcodeMax.y, &job.gcodeMax.z}) {
    ResetUnsetBound(*bound);
  }

  // The extent of a refused program is no program's: it is not offered as the area.
  if (!refused && ProbeAreaDiffersFromExtent(job) && ui.Ask(Question::kAdoptExtent)) {
    job.xStart = job.gcodeMin.x;
    job.yStart = job.gcodeMin.y;
    job.xEnd = job.gcodeMax.x;
    job.yEnd = job.gcodeMax.y;
  }
  ui.UpdateControls();
}

bool ScanProgramFile(const std::string& path, JobState& job, CommandUi& ui, SegmentWriter& segments,
                     std::error_code* error) {
  std::optional<TextLineReader> input = TextLineReader::Open(path, error);
  if (!input) return false;
  input->SetProgressCallback([&ui](const ReadProgress& progress) { return ui.Progress(progress); });
  UnitsWatcher units;
  input->SetLineWatcher([&units](std::string_view line) { units.See(line); });
  const Point3 oldMin = job.gcodeMin;
  const Point3 oldMax = job.gcodeMax;

  if (job.modalReading == 0) {
    const StrictReadingGap gap = FindStrictReadingGap(*input);
    if (!input->Cancelled() && gap.moves > 0 && ui.OfferModalReading(gap.moves, gap.firstLine)) {
      job.modalReading = 1;
      ui.UpdateControls();
    }
    if (!input->Rewind()) return false;
  }
  segments.BeginSegmentFile(JoinPath(job.programDir, kOriginalSegmentFile));
  ScanGCodeBounds(*input, job, ui, segments);
  const std::string fileName = Utf8FromPath(PathFromUtf8(path).filename());
  if (input->Cancelled()) {
    segments.DiscardSegmentFile();
    job.gcodeMin = oldMin;
    job.gcodeMax = oldMax;
    ui.ReportStatus(ScanCancelledStatus(fileName));
    return false;
  }
  segments.FinishSegmentFile(static_cast<float>(job.gcodeMin.x), static_cast<float>(job.gcodeMin.y),
                             static_cast<float>(job.gcodeMin.z), static_cast<float>(job.gcodeMax.x),
                             static_cast<float>(job.gcodeMax.y),
                             static_cast<float>(job.gcodeMax.z));
  ui.ReportStatus(ScanStatus(fileName, input->Progress().linesRead, job, units.units()));
  return true;
}

}  // namespace orvane
