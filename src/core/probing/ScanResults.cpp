#include "probing/ScanResults.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "probing/ProbeWalk.h"
#include "text/FileSystem.h"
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

void AppendPoint(std::string& text, double x, double y) {
  text += "X ";
  AppendFixed(text, x, kShownDecimals);
  text += " Y ";
  AppendFixed(text, y, kShownDecimals);
}

// Why the result of one line is not the measurement the probing program made at step
// `k`; empty when it is. `point` has the offsets added and the calibration taken off.
std::string CheckProbedPoint(const JobSettings& job, const GridSpacing& spacing, std::int64_t k,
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

// Field `number` of a result line: the number at its start, after blanks.
std::optional<double> ReadField(std::string_view field, int number, std::string* problem) {
  std::size_t consumed = 0;
  const double value = ParseDecimal(field, &consumed);
  if (consumed > 0) return value;
  if (problem != nullptr) *problem = "field " + std::to_string(number) + " is not a number";
  return std::nullopt;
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

// Walked in the probing program's serpentine order. Every line is checked before the
// grid is touched. The file is read once: each line is checked as it comes, and the
// first line that fails is reported only when the count of lines is right.
std::optional<ScanResultsError> ReadProbeResults(const JobSettings& job, ProbedSurface& surface) {
  const std::string path = JoinPath(job.programDir, kScanFileName);
  std::error_code error;
  std::optional<TextLineReader> scan = TextLineReader::Open(path, &error);
  if (!scan) return ScanResultsError{true, DescribeFileError(path, error)};
  auto csvError = [](std::string reason) { return ScanResultsError{false, std::move(reason)}; };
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

  surface.grid.Clear();
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkStep step = ProbeWalkStep(job, spacing, k);
    surface.grid.at(step.column, step.row) = points[static_cast<std::size_t>(k)];
  }
  MeasureHeightRange(surface, job.xPoints, job.yPoints);
  return std::nullopt;
}

}  // namespace orvane
