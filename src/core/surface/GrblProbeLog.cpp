#include "surface/GrblProbeLog.h"

#include <cmath>
#include <cstdint>

#include "gcode/ProgramUnits.h"
#include "geom/LengthUnits.h"
#include "surface/ProbeWalk.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kShownDecimals = 4;

// One "[NAME:a,b,c...]" report of the log with its line number.
struct Report {
  std::int64_t line = 0;
  std::vector<double> values;
  int status = -1;  // the ":1" / ":0" after a probe result; -1 when there is none
  std::string text;
};

// The numbers of a report after its "[NAME:", up to "]"; nullopt when malformed.
std::optional<Report> ReadReport(std::string_view rest, std::int64_t line) {
  Report report;
  report.line = line;
  const std::size_t close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = rest.substr(0, close);
  while (true) {
    std::size_t length = DecimalNumberLength(body);
    if (length == 0) return std::nullopt;
    report.values.push_back(ParseDecimal(body.substr(0, length)));
    body.remove_prefix(length);
    if (body.empty()) break;
    if (body[0] == ':') {
      body.remove_prefix(1);
      if (body != "0" && body != "1") return std::nullopt;
      report.status = body[0] - '0';
      break;
    }
    if (body[0] != ',') return std::nullopt;
    body.remove_prefix(1);
  }
  return report;
}

std::string PointText(double x, double y) {
  std::string text = "X";
  AppendFixed(text, x, kShownDecimals);
  text += " Y";
  AppendFixed(text, y, kShownDecimals);
  return text;
}

std::string LineText(std::int64_t line) {
  std::string text = "log line ";
  AppendInteger(text, line);
  return text;
}

// Everything the log says, in order.
struct LogContent {
  std::vector<Report> probes;
  std::vector<Report> g54, g92, tlo;
  std::vector<Report> reportInches;  // "$13=" settings, value 0 or 1
};

bool ReadLog(std::string_view log, LogContent& content, std::string& error) {
  std::int64_t lineNumber = 0;
  bool afterToolOffset = false;  // the previous line was "$#"'s "[TLO:...]"
  while (!log.empty()) {
    ++lineNumber;
    const std::size_t end = log.find('\n');
    std::string_view line = log.substr(0, end);
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const struct {
      std::string_view tag;
      std::vector<Report>* into;
      std::size_t values;
    } kinds[] = {{"[PRB:", &content.probes, 3},
                 {"[G54:", &content.g54, 3},
                 {"[G92:", &content.g92, 3},
                 {"[TLO:", &content.tlo, 1}};
    for (const auto& kind : kinds) {
      const std::size_t at = line.find(kind.tag);
      if (at == std::string_view::npos) continue;
      // "$#" ends its report with the last probe result, "[PRB:...]" right after
      // "[TLO:...]": an echo of an earlier probe, not a probe of this program.
      if (kind.into == &content.probes && afterToolOffset) break;
      std::optional<Report> report = ReadReport(line.substr(at + kind.tag.size()), lineNumber);
      const bool isProbe = kind.into == &content.probes;
      if (!report || report->values.size() != kind.values || isProbe != (report->status >= 0)) {
        error = "Unreadable report on " + LineText(lineNumber) + ": " + std::string(line);
        return false;
      }
      report->text = std::string(line.substr(at));
      kind.into->push_back(*report);
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    afterToolOffset = line.find("[TLO:") != std::string_view::npos;
    if (const std::size_t at = line.find("$13="); at != std::string_view::npos) {
      Report setting;
      setting.line = lineNumber;
      setting.values.push_back(ParseInteger(line.substr(at + 4)));
      setting.text = std::string(line.substr(at));
      content.reportInches.push_back(setting);
    }
  }
  return true;
}

// The one value that every report of a kind agrees on; `fallback` when there is none.
std::optional<std::vector<double>> AgreedValues(const std::vector<Report>& reports,
                                                std::vector<double> fallback, std::string& error) {
  if (reports.empty()) return fallback;
  for (const Report& report : reports) {
    if (report.values != reports.front().values) {
      error = "The log reports two different values: " + reports.front().text + " on " +
              LineText(reports.front().line) + ", " + report.text + " on " + LineText(report.line) +
              ".";
      return std::nullopt;
    }
  }
  return reports.front().values;
}

}  // namespace

std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobState& job,
                                                    const GrblLogOptions& options,
                                                    std::string& error) {
  if (job.xPoints < 2 || job.yPoints < 2 || !(job.xStart < job.xEnd) || !(job.yStart < job.yEnd)) {
    error = "The probe area is not set: the results cannot be matched to grid points.";
    return std::nullopt;
  }
  LogContent content;
  if (!ReadLog(log, content, error)) return std::nullopt;

  const std::int64_t expected = std::int64_t{job.xPoints} * job.yPoints;
  for (std::size_t k = 0; k < content.probes.size(); ++k) {
    const Report& probe = content.probes[k];
    if (probe.status == 1) continue;
    error = "Probe ";
    AppendInteger(error, static_cast<std::int64_t>(k + 1));
    if (static_cast<std::int64_t>(k) < expected) {
      const WalkPoint point = ProbeWalkPoint(job, static_cast<std::int64_t>(k));
      error += " (column ";
      AppendInteger(error, point.column + 1);
      error += ", row ";
      AppendInteger(error, point.row + 1);
      error += ", at " + PointText(point.x, point.y) + ")";
    }
    error += " did not touch the work: " + probe.text + " on " + LineText(probe.line) + ".";
    return std::nullopt;
  }
  if (static_cast<std::int64_t>(content.probes.size()) != expected) {
    error = "The log holds ";
    AppendInteger(error, static_cast<std::int64_t>(content.probes.size()));
    error += " probe results ([PRB:...] lines); the grid has ";
    AppendInteger(error, expected);
    error += " points (";
    AppendInteger(error, job.xPoints);
    error += " x ";
    AppendInteger(error, job.yPoints);
    error += ").";
    return std::nullopt;
  }

  Point3 offset;
  if (options.workOffset) {
    offset = *options.workOffset;
  } else {
    if (content.g54.empty()) {
      error =
          "The log reports no work offset: send $# before saving the log (its [G54:...] "
          "line), or give the offset.";
      return std::nullopt;
    }
    const auto g54 = AgreedValues(content.g54, {}, error);
    const auto g92 = AgreedValues(content.g92, {0, 0, 0}, error);
    const auto tlo = AgreedValues(content.tlo, {0}, error);
    if (!g54 || !g92 || !tlo) return std::nullopt;
    offset = {(*g54)[0] + (*g92)[0], (*g54)[1] + (*g92)[1], (*g54)[2] + (*g92)[2] + (*tlo)[0]};
  }
  const auto reportsInches = AgreedValues(content.reportInches, {0}, error);
  if (!reportsInches) return std::nullopt;
  const bool inches = (*reportsInches)[0] != 0;
  const bool programInches = options.programUnits == ProbeUnits::kInches;
  const double scale = inches == programInches ? 1.0
                       : programInches         ? 1.0 / kMillimetresPerInch
                                               : kMillimetresPerInch;

  const GridSpacing spacing = ProbeGridSpacing(job);
  std::vector<Point3> results;
  results.reserve(content.probes.size());
  for (std::size_t k = 0; k < content.probes.size(); ++k) {
    const Report& probe = content.probes[k];
    const Point3 work{(probe.values[0] - offset.x) * scale, (probe.values[1] - offset.y) * scale,
                      (probe.values[2] - offset.z) * scale};
    const WalkPoint point = ProbeWalkPoint(job, static_cast<std::int64_t>(k));
    // Within half a grid spacing, or it measured some other point: another job, another
    // work offset, or units other than the program's.
    if (!WithinHalfSpacing(spacing, work.x, work.y, point.x, point.y) || !std::isfinite(work.z)) {
      error = "Probe ";
      AppendInteger(error, static_cast<std::int64_t>(k + 1));
      error += " (" + LineText(probe.line) + ") was taken at " + PointText(work.x, work.y) +
               ", not at " + PointText(point.x, point.y) +
               " where the probing program probes it (work offset, units ";
      error += UnitsName(options.programUnits);
      error += ", grbl reporting in ";
      error += inches ? "inch" : "mm";
      error += ").";
      return std::nullopt;
    }
    results.push_back(work);
  }
  return results;
}

std::string FormatScanCsv(const std::vector<Point3>& results) {
  std::string csv;
  for (const Point3& point : results) {
    AppendFixed(csv, point.x, kShownDecimals);
    csv += ',';
    AppendFixed(csv, point.y, kShownDecimals);
    csv += ',';
    AppendFixed(csv, point.z, kShownDecimals);
    csv += '\n';
  }
  return csv;
}

}  // namespace orvane
