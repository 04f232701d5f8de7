#include "commands/RunCommand.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "commands/BrowseCommand.h"
#include "commands/OutputPath.h"
#include "commands/StatusText.h"
#include "compensate/Compensator.h"
#include "gcode/ProgramReading.h"
#include "surface/HeightMap.h"
#include "surface/ProbeWalk.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

constexpr int kShownDecimals = 4;  // numbers in messages, as the dialog shows them

// Reads the next result line of scan.csv. Only a read after which the end of the file
// has not been reached counts, so a last line without a line feed is never a result,
// neither when counting nor when filling the grid.
bool ReadResultLine(TextLineReader& reader, std::string& line) {
  return reader.ReadLine(line) && !reader.AtEnd();
}

// Point counts the grid can hold; any other count could never be filled from a file.
bool FitsGrid(int points) { return points >= 0 && points <= ProbeGrid::kMaxPoints; }

void FinishWithProbeBounds(SegmentWriter& segments, const JobState& job) {
  segments.FinishSegmentFile(static_cast<float>(job.xStart), static_cast<float>(job.yStart),
                             static_cast<float>(job.mapZMin), static_cast<float>(job.xEnd),
                             static_cast<float>(job.yEnd), static_cast<float>(job.mapZMax));
}

void AppendPoint(std::string& text, double x, double y) {
  text += "X ";
  AppendFixed(text, x, kShownDecimals);
  text += " Y ";
  AppendFixed(text, y, kShownDecimals);
}

// Why the result of one line is not the measurement the probing program made at step
// `k`; empty when it is. `point` has the offsets added and the calibration taken off.
std::string CheckProbedPoint(const JobState& job, const GridSpacing& spacing, std::int64_t k,
                             const Point3& point) {
  const char* fields[] = {"field 1", "field 2", "field 3"};
  const double values[] = {point.x, point.y, point.z};
  for (int f = 0; f < 3; ++f) {
    if (!std::isfinite(values[f])) return std::string(fields[f]) + " is too large for a number";
  }
  // A result from another grid, another job or another order lies elsewhere: its height
  // would be put under the wrong part of the work.
  const WalkStep step = ProbeWalkStep(job, spacing, k);
  if (WithinHalfSpacing(spacing, point.x, point.y, step.x, step.y)) return {};
  std::string text = "the point ";
  AppendPoint(text, point.x, point.y);
  text += " (with the probe offset) lies more than half a grid spacing from ";
  AppendPoint(text, step.x, step.y);
  text += ", the grid point probed at that line";
  return text;
}

// Steps 1 to 5 of Run: scan.csv into the grid, walked in the probing program's
// serpentine order. Every line is checked before the grid is touched. The file is read
// once: each line is checked as it comes, and the first line that fails is reported only
// when the count of lines is right (a wrong count says more). False once a message was
// shown.
bool ReadProbeResults(JobState& job, CommandUi& ui) {
  const std::string path = JoinPath(job.programDir, kScanFileName);
  std::error_code error;
  std::optional<TextLineReader> scan = TextLineReader::Open(path, &error);
  if (!scan) {
    ui.ShowMessage(WithReason(messages::kCantOpenScanCsv, DescribeFileError(path, error)));
    return false;
  }
  auto csvError = [&ui](const std::string& reason) {
    ui.ShowMessage(WithReason(messages::kCsvFileError, reason));
    return false;
  };
  if (!FitsGrid(job.xPoints) || !FitsGrid(job.yPoints)) {
    return csvError("the grid holds at most 200 x 200 points, not " + std::to_string(job.xPoints) +
                    " x " + std::to_string(job.yPoints));
  }
  const std::int64_t expected = std::int64_t{job.xPoints} * job.yPoints;
  const GridSpacing spacing = ProbeGridSpacing(job);
  std::vector<Point3> points;
  points.reserve(static_cast<std::size_t>(expected));
  std::string firstProblem;  // "line N: why", for the first line that is not its result
  std::string line;
  std::int64_t count = 0;
  for (; ReadResultLine(*scan, line); ++count) {
    // Past a failed line, or past the lines the grid needs, only the count matters.
    if (!firstProblem.empty() || count >= expected) continue;
    std::string problem;
    const std::optional<Point3> result = ParseProbeResultLine(line, &problem);
    if (result) {
      const Point3 point{job.xOffset + result->x, job.yOffset + result->y,
                         result->z - job.probeCalibration};
      problem = CheckProbedPoint(job, spacing, count, point);
      if (problem.empty()) {
        points.push_back(point);
        continue;
      }
    }
    firstProblem = "line " + std::to_string(scan->LineNumber()) + ": " + problem;
  }
  if (count != expected) {
    return csvError(path + ": " + std::to_string(count) + " result lines, but " +
                    std::to_string(job.xPoints) + " x " + std::to_string(job.yPoints) +
                    " points need " + std::to_string(expected));
  }
  if (!firstProblem.empty()) return csvError(firstProblem);

  job.grid.Clear();
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkStep step = ProbeWalkStep(job, spacing, k);
    job.grid.at(step.column, step.row) = points[static_cast<std::size_t>(k)];
  }
  return true;
}

// Steps 7 to 9: the probe points for the preview, column by column with rows rising,
// each a vertical piece up to the height the probe reported; and the grid's height range.
void WriteProbePoints(JobState& job, SegmentWriter& segments) {
  segments.BeginSegmentFile(JoinPath(job.programDir, kProbeSegmentFile));
  job.mapZMax = -kUnset;
  job.mapZMin = kUnset;
  for (int xi = 0; xi < job.xPoints; ++xi) {
    for (int yi = 0; yi < job.yPoints; ++yi) {
      const Point3& p = job.grid.at(xi, yi);
      const auto x = static_cast<float>(p.x);
      const auto y = static_cast<float>(p.y);
      segments.WriteSegment(x, y, 0.0f, x, y, static_cast<float>(job.probeCalibration + p.z));
      if (p.z > job.mapZMax) job.mapZMax = p.z;
      if (p.z < job.mapZMin) job.mapZMin = p.z;
    }
  }
  FinishWithProbeBounds(segments, job);
}

// Field `number` of a result line: the number at its start, after blanks.
std::optional<double> ReadField(std::string_view field, int number, std::string* problem) {
  std::size_t consumed = 0;
  const double value = ParseDecimal(field, &consumed);
  if (consumed > 0) return value;
  if (problem != nullptr) *problem = "field " + std::to_string(number) + " is not a number";
  return std::nullopt;
}

// Takes note of the refusal only: the check before anything is written.
class RefusalCheck : public MoveSink {
 public:
  void Rapid(const SourceLine&, const LinearMove&) override {}
  void Feed(const SourceLine&, const LinearMove&) override {}
  void Arc(const SourceLine&, const ArcMove&) override {}
  void Cycle(const SourceLine&, const DrillingCycle&) override {}
  void PassThrough(const SourceLine&) override {}
  void CopiedMove(const SourceLine&, const LinearMove&) override {}
  void Refuse(std::int64_t lineNumber, std::string_view why) override {
    line = lineNumber;
    reason.assign(why);
  }
  std::int64_t line = 0;
  std::string reason;
};

// Leaves every earlier file as it was after the operator cancelled the reading.
RunOutcome CancelRun(CommandUi& ui, OutputFile& output, HeldSegmentFiles& held) {
  output.Discard();
  held.Discard();
  ui.ReportStatus(RunCancelledStatus());
  return {};
}

// Run's last steps: the program read the job's way and written compensated. Either
// reading may refuse: the whole program is read once before a byte is written, so that a
// refused program leaves every earlier output as it was.
RunOutcome WriteRun(JobState& job, CommandUi& ui, SegmentWriter& segments, TextLineReader& input,
                    OutputFile& output, HeldSegmentFiles& held, const std::string& target,
                    std::chrono::steady_clock::time_point started) {
  input.SetProgressCallback([&ui](const ReadProgress& progress) { return ui.Progress(progress); });
  const Reading reading = ReadingOf(job.modalReading);
  RefusalCheck check;
  const bool accepted = ReadProgram(input, reading, check);
  if (input.Cancelled()) return CancelRun(ui, output, held);
  if (!accepted) {
    output.Discard();
    ui.ShowRefusal(check.line, check.reason);
    return {};
  }
  if (!input.Rewind()) {
    output.Discard();
    ui.ShowMessage(
        WithReason(messages::kFileCreationFailed, "the program could not be read again"));
    return {};
  }

  segments.BeginSegmentFile(JoinPath(job.programDir, kModifiedSegmentFile));
  // A declined question keeps the earlier "_RUN" program, as does a failed write.
  if (ProbeAreaDiffersFromExtent(job) && !ui.Ask(Question::kRunAnyway)) {
    FinishWithProbeBounds(segments, job);
    output.Discard();
    ui.ShowMessage(
        WithReason(messages::kFileCreationFailed,
                   DescribeAreaAgainstExtent(job) + ", and \"Run anyway?\" was not answered Yes"));
    return {};
  }
  const HeightMap heights(job);
  const CompensationReport report = WriteCompensatedGCode(input, output, job, heights, segments);
  if (input.Cancelled()) return CancelRun(ui, output, held);
  FinishWithProbeBounds(segments, job);
  if (report.refusedLine != 0) {
    output.Discard();
    ui.ShowMessage(
        WithReason(messages::kFileCreationFailed, "the program read differently the second time"));
    return {};
  }
  if (!output.Commit()) {
    ui.ShowMessage(
        WithReason(messages::kFileCreationFailed, DescribeFileError(target, output.error())));
    return {};
  }
  // A program with moves that do not follow the surface must not look like a success.
  if (const std::string warning = report.Warning(); !warning.empty()) ui.ShowWarning(warning);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  ui.ReportStatus(RunStatus(ShownPath(job.programDir, target), output.linesWritten(),
                            seconds.count(), report.sentUncompensated.count));
  RunOutcome outcome;
  outcome.succeeded = true;
  outcome.uncompensatedMoves = report.sentUncompensated.count;
  outcome.report = report.Summary();
  return outcome;
}

}  // namespace

std::optional<Point3> ParseProbeResultLine(std::string_view line, std::string* problem) {
  auto missing = [problem](int number) -> std::optional<Point3> {
    if (problem != nullptr) *problem = "field " + std::to_string(number) + " is missing";
    return std::nullopt;
  };
  // Fields are runs of non-commas; empty fields between commas are skipped. The third
  // is everything after the comma that ends the second, read up to its first non-number.
  std::size_t start = line.find_first_not_of(',');
  if (start == std::string_view::npos) return missing(1);
  std::size_t end = line.find(',', start);
  const std::string_view first = line.substr(start, end - start);
  if (end == std::string_view::npos) return missing(2);
  start = line.find_first_not_of(',', end);
  if (start == std::string_view::npos) return missing(2);
  end = line.find(',', start);
  if (end == std::string_view::npos || end + 1 == line.size()) return missing(3);
  const std::string_view second = line.substr(start, end - start);
  const std::string_view rest = line.substr(end + 1);
  const std::optional<double> x = ReadField(first, 1, problem);
  if (!x) return std::nullopt;
  const std::optional<double> y = ReadField(second, 2, problem);
  if (!y) return std::nullopt;
  const std::optional<double> z = ReadField(rest, 3, problem);
  if (!z) return std::nullopt;
  return Point3{*x, *y, *z};
}

RunOutcome RunCommand(JobState& job, CommandUi& ui, SegmentWriter& segments) {
  const auto started = std::chrono::steady_clock::now();
  // A cancelled Run leaves DRAWMD.TMP and DRAWNG.TMP as they were.
  HeldSegmentFiles held(segments);
  if (!ReadProbeResults(job, ui)) return {};
  WriteProbePoints(job, segments);

  const std::string pathText = ui.PathText();
  if (pathText.empty()) {
    ui.ShowMessage(WithReason(messages::kInputFileNameInvalid, "the path is empty"));
    return {};
  }
  std::error_code error;
  std::optional<TextLineReader> input = TextLineReader::Open(pathText, &error);
  if (!input) {
    ui.ShowMessage(WithReason(messages::kCantOpenInputFile, DescribeFileError(pathText, error)));
    return {};
  }
  std::string problem;
  const std::optional<std::string> target = BuildOutputPath(job, pathText, kRunSuffix, &problem);
  if (!target) {
    ui.ShowMessage(WithReason(messages::kInputFileNameInvalid, problem));
    return {};
  }
  if (!MakeOutputFolder(job, &problem)) {
    ui.ShowMessage(WithReason(messages::kCantOpenOutputFile, problem));
    return {};
  }
  OutputFile output;
  if (!output.Open(*target)) {
    ui.ShowMessage(
        WithReason(messages::kCantOpenOutputFile, DescribeFileError(*target, output.error())));
    return {};
  }

  return WriteRun(job, ui, segments, *input, output, held, *target, started);
}

CompensationReport WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobState& job, const HeightMap& heights,
                                         SegmentWriter& segments) {
  const Reading reading = ReadingOf(job.modalReading);
  // Only the modal reading's output is marked: the strict one's is as it always was.
  const std::string surfaceFile = JoinPath(job.programDir, kScanFileName);
  Compensator compensator(
      output, job, heights, segments,
      reading == Reading::kModal ? std::optional<std::string_view>(surfaceFile) : std::nullopt);
  ReadProgram(input, reading, compensator);
  if (!input.Cancelled()) compensator.Finish();
  return compensator.report();
}

}  // namespace orvane
