#include "commands/ProbeFiles.h"

#include "probing/ProbeWalk.h"
#include "probing/ScanResults.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

void TranscriptFile::Note(std::string_view note) {
  std::string line = "(Orvane: ";
  // A comment ends at its first ')': the note's own parentheses become brackets.
  for (const char c : note) line += c == '(' ? '[' : c == ')' ? ']' : c;
  line += ')';
  log_.WriteLine(line);
}

std::string PointLine(const Point3& point) {
  std::string line;
  AppendFixed(line, point.x, kShownDecimals);
  line += ',';
  AppendFixed(line, point.y, kShownDecimals);
  line += ',';
  AppendFixed(line, point.z, kShownDecimals);
  return line;
}

std::optional<std::vector<Point3>> ReadStoppedRunPoints(const std::string& path,
                                                        const ProbeWalk& walk, std::string& error) {
  std::error_code openError;
  std::optional<TextLineReader> reader = TextLineReader::Open(path, &openError);
  if (!reader) {
    error = DescribeFileError(path, openError);
    return std::nullopt;
  }
  const auto count = static_cast<std::int64_t>(walk.Walk().size());
  std::vector<Point3> points;
  std::string line;
  // Only a line that its line end followed counts: the last one may have been cut off.
  while (reader->ReadLine(line) && !reader->AtEnd()) {
    std::string problem;
    const std::optional<Point3> point = ParseProbeResultLine(line, &problem);
    const auto k = static_cast<std::int64_t>(points.size());
    std::string where = path + ", line ";
    AppendInteger(where, static_cast<std::int64_t>(reader->LineNumber()));
    if (!point) {
      error = where + ": " + problem;
      return std::nullopt;
    }
    if (k >= count) {
      error = where + ": more points than the grid's ";
      AppendInteger(error, count);
      return std::nullopt;
    }
    const WalkPoint walked = walk.Point(k);
    if (!walk.WithinHalfSpacing(point->x, point->y, walked.x, walked.y)) {
      error = where + ": X" + FormatFixed(point->x, kShownDecimals) + " Y" +
              FormatFixed(point->y, kShownDecimals) + " is not the grid point X" +
              FormatFixed(walked.x, kShownDecimals) + " Y" + FormatFixed(walked.y, kShownDecimals) +
              " the job probes there: the stopped run probed another grid";
      return std::nullopt;
    }
    points.push_back(*point);
  }
  return points;
}

}  // namespace orvane
