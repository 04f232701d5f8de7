#include "probing/ScanResults.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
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
std::string CheckProbedPoint(const ProbeWalk& walk, std::int64_t k, const Point3& point) {
  const char* fields[] = {"field 1", "field 2", "field 3"};
  const double values[] = {point.x, point.y, point.z};
  for (int f = 0; f < 3; ++f) {
    if (!std::isfinite(values[f])) return std::string(fields[f]) + " is too large for a number";
  }
  // A result from another grid, another job or another order lies elsewhere: its height
  // would be put under the wrong part of the work.
  const WalkStep step = walk.Step(k);
  if (walk.WithinHalfSpacing(point.x, point.y, step.x, step.y)) return {};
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

std::vector<ScanTextLine> SplitScanText(std::string_view bytes) {
  std::vector<ScanTextLine> lines;
  if (bytes.starts_with(kByteOrderMark)) {
    lines.push_back({bytes.substr(0, kByteOrderMark.size()), {}, 0, false});
    bytes.remove_prefix(kByteOrderMark.size());
  }
  std::int64_t number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    ScanTextLine line;
    line.number = ++number;
    if (end == std::string_view::npos) {
      // A last line without a line end is never a result, as the results were always read.
      line.text = line.content = bytes;
      lines.push_back(line);
      break;
    }
    const std::size_t endLength = bytes[end] == '\r' && bytes.substr(end + 1, 1) == "\n" ? 2 : 1;
    line.text = bytes.substr(0, end + endLength);
    line.content = bytes.substr(0, end);
    line.result = true;
    lines.push_back(line);
    bytes.remove_prefix(end + endLength);
  }
  // Blank lines after the last result (an editor's, or a controller's last line end) are
  // none.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->number == 0 || (line->result && !IsBlank(line->content))) break;
    line->result = false;
  }
  return lines;
}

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
// grid is touched.
std::optional<ScanResultsError> ReadProbeResults(const std::string& path, const ProbeWalk& walk,
                                                 double calibration, ProbedSurface& surface) {
  std::error_code error;
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) return ScanResultsError{true, DescribeFileError(path, error)};
  auto csvError = [](std::string reason) { return ScanResultsError{false, std::move(reason)}; };
  const GridPoints& grid = walk.points();
  if (!FitsGrid(grid.x) || !FitsGrid(grid.y)) {
    return csvError("the grid holds at most 200 x 200 points, not " + std::to_string(grid.x) +
                    " x " + std::to_string(grid.y));
  }
  const std::int64_t expected = std::int64_t{grid.x} * grid.y;
  const ProbeOffset& offset = walk.offset();
  std::vector<Point3> points;
  points.reserve(static_cast<std::size_t>(expected));
  std::string firstProblem;      // "line N: why", for the first line that is not its result
  std::int64_t firstBeyond = 0;  // the first line past the grid's points
  std::int64_t count = 0;
  for (const ScanTextLine& line : SplitScanText(*bytes)) {
    if (!line.result) continue;
    const std::int64_t k = count++;
    if (k == expected) firstBeyond = line.number;
    // Past a failed line, or past the lines the grid needs, only the count matters.
    if (!firstProblem.empty() || k >= expected) continue;
    std::string problem;
    if (IsBlank(line.content)) {
      problem = "blank, where the result X,Y,Z of a grid point belongs";
    } else if (const std::optional<Point3> result = ParseProbeResultLine(line.text, &problem)) {
      const Point3 point{offset.x + result->x, offset.y + result->y, result->z - calibration};
      problem = CheckProbedPoint(walk, k, point);
      if (problem.empty()) {
        points.push_back(point);
        continue;
      }
    }
    firstProblem = "line " + std::to_string(line.number) + ": " + problem;
  }
  std::string counted;
  if (count != expected) {
    counted = path + ": " + std::to_string(count) + " result lines, but " + std::to_string(grid.x) +
              " x " + std::to_string(grid.y) + " points need " + std::to_string(expected);
  }
  if (!firstProblem.empty()) {
    return csvError(counted.empty() ? firstProblem : firstProblem + "; and " + counted);
  }
  if (firstBeyond != 0) {
    return csvError(counted + "; the first beyond them is line " + std::to_string(firstBeyond));
  }
  if (!counted.empty()) return csvError(counted);

  surface.grid.Clear();
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkStep step = walk.Step(k);
    surface.grid.at(step.column, step.row) = points[static_cast<std::size_t>(k)];
  }
  MeasureHeightRange(surface, grid.x, grid.y);
  return std::nullopt;
}

}  // namespace orvane
