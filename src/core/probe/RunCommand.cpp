#include "probe/RunCommand.h"

#include <cmath>
#include <string>

#include "compensate/ModalCompensator.h"
#include "gcode/BoundsScan.h"
#include "gcode/CompensatedWriter.h"
#include "interp/ModalReader.h"
#include "probe/HeightMap.h"
#include "probe/OutputPath.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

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

// Steps 1 to 5 of Run: scan.csv into the grid, walked in the probing program's
// serpentine order. False once a message was shown.
bool ReadProbeResults(JobState& job, CommandUi& ui) {
  std::optional<TextLineReader> scan =
      TextLineReader::Open(JoinPath(job.programDir, kScanFileName));
  if (!scan) {
    ui.ShowMessage(messages::kCantOpenScanCsv);
    return false;
  }
  std::string line;
  std::int64_t count = 0;
  while (ReadResultLine(*scan, line)) ++count;
  const std::int64_t expected = std::int64_t{job.xPoints} * job.yPoints;
  if (count != expected || !FitsGrid(job.xPoints) || !FitsGrid(job.yPoints) || !scan->Rewind()) {
    ui.ShowMessage(messages::kCsvFileError);
    return false;
  }

  job.grid.Clear();
  int xi = 0;
  int yi = 0;
  for (std::int64_t k = 0; k < count && ReadResultLine(*scan, line); ++k) {
    const std::optional<Point3> result = ParseProbeResultLine(line);
    if (!result) {
      ui.ShowMessage(messages::kCsvFileError);
      return false;
    }
    const Point3 point{job.xOffset + result->x, job.yOffset + result->y,
                       result->z - job.probeCalibration};
    // A value too large for a double ("1e999") is no measurement: heights from it would
    // reach the program as "inf".
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
      ui.ShowMessage(messages::kCsvFileError);
      return false;
    }
    job.grid.at(xi, yi) = point;
    if (xi % 2 == 0) {
      if (yi + 1 < job.yPoints) {
        ++yi;
      } else {
        ++xi;
      }
    } else if (yi - 1 >= 0) {
      --yi;
    } else {
      ++xi;
    }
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

// Takes note of the refusal only: the modal reading's check before anything is written.
class RefusalCheck : public MoveSink {
 public:
  void Rapid(const SourceLine&, const LinearMove&) override {}
  void Feed(const SourceLine&, const LinearMove&) override {}
  void Arc(const SourceLine&, const ArcMove&) override {}
  void Hole(const SourceLine&, const CycleHole&) override {}
  void PassThrough(const SourceLine&) override {}
  void Refuse(std::int64_t lineNumber, std::string_view why) override {
    line = lineNumber;
    reason.assign(why);
  }
  std::int64_t line = 0;
  std::string reason;
};

// Run's last step for the modal reading. The program is read to its end once before
// anything is written, so that a refused program leaves every earlier output as it was.
RunOutcome WriteModalRun(JobState& job, CommandUi& ui, SegmentWriter& segments,
                         TextLineReader& input, OutputFile& output) {
  RefusalCheck check;
  if (!ReadModalProgram(input, check)) {
    output.Discard();
    ui.ShowRefusal(check.line, check.reason);
    return {};
  }
  if ((ProbeAreaDiffersFromExtent(job) && !ui.Ask(Question::kRunAnyway)) || !input.Rewind()) {
    output.Discard();
    ui.ShowMessage(messages::kFileCreationFailed);
    return {};
  }
  segments.BeginSegmentFile(JoinPath(job.programDir, kModifiedSegmentFile));
  const HeightMap heights(job);
  ModalCompensator compensator(output, job, heights, segments,
                               JoinPath(job.programDir, kScanFileName));
  const bool read = ReadModalProgram(input, compensator);
  compensator.Finish();
  FinishWithProbeBounds(segments, job);
  if (!read || !output.Commit()) {
    output.Discard();
    ui.ShowMessage(messages::kFileCreationFailed);
    return {};
  }
  RunOutcome outcome;
  outcome.succeeded = true;
  outcome.modalReport = compensator.report().Summary();
  return outcome;
}

}  // namespace

std::optional<Point3> ParseProbeResultLine(std::string_view line) {
  // Fields are runs of non-commas; empty fields between commas are skipped. The third
  // is everything after the comma that ends the second, read up to its first non-number.
  std::size_t start = line.find_first_not_of(',');
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = line.find(',', start);
  const std::string_view first = line.substr(start, end - start);
  if (end == std::string_view::npos) return std::nullopt;
  start = line.find_first_not_of(',', end);
  if (start == std::string_view::npos) return std::nullopt;
  end = line.find(',', start);
  if (end == std::string_view::npos || end + 1 == line.size()) return std::nullopt;
  const std::string_view second = line.substr(start, end - start);
  const std::string_view rest = line.substr(end + 1);
  return Point3{ParseDecimal(first), ParseDecimal(second), ParseDecimal(rest)};
}

RunOutcome RunCommand(JobState& job, CommandUi& ui, SegmentWriter& segments) {
  if (!ReadProbeResults(job, ui)) return {};
  WriteProbePoints(job, segments);

  const std::string pathText = ui.PathText();
  if (pathText.empty()) {
    ui.ShowMessage(messages::kInputFileNameInvalid);
    return {};
  }
  std::optional<TextLineReader> input = TextLineReader::Open(pathText);
  if (!input) {
    ui.ShowMessage(messages::kCantOpenInputFile);
    return {};
  }
  const std::optional<std::string> target = BuildOutputPath(job, pathText, kRunSuffix);
  if (!target) {
    ui.ShowMessage(messages::kInputFileNameInvalid);
    return {};
  }
  OutputFile output;
  if (!output.Open(*target)) {
    ui.ShowMessage(messages::kCantOpenOutputFile);
    return {};
  }

  if (job.modalReading != 0) return WriteModalRun(job, ui, segments, *input, output);

  segments.BeginSegmentFile(JoinPath(job.programDir, kModifiedSegmentFile));
  const HeightMap heights(job);
  const CompensationResult result =
      WriteCompensatedGCode(*input, output, job, heights, ui, segments);
  FinishWithProbeBounds(segments, job);
  // A declined question keeps the earlier "_RUN" program, as does a failed write.
  if (!result.written || !output.Commit()) {
    output.Discard();
    ui.ShowMessage(messages::kFileCreationFailed);
    return {};
  }
  return {true, result.uncompensatedMoves, {}};
}

}  // namespace orvane
