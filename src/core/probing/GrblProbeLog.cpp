#include "probing/GrblProbeLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gcode/ProgramUnits.h"
#include "geom/LengthUnits.h"
#include "probing/GrblReports.h"
#include "probing/GrblRunChoice.h"
#include "probing/GrblWorkOffset.h"
#include "probing/ProbeWalk.h"
#include "text/Number.h"

namespace orvane {

// The log's reports, its runs and its work offset are read by the parts in GrblReports,
// GrblRunChoice and GrblWorkOffset.
using grbl::ChooseRun;
using grbl::GivenOffsetDisagreement;
using grbl::GNumbers;
using grbl::LineText;
using grbl::LogContent;
using grbl::LoggedWorkOffset;
using grbl::OffsetText;
using grbl::PointText;
using grbl::ReadLog;
using grbl::Report;
using grbl::Run;

namespace {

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

// The units "$G" last reported before `line`, if it names them.
std::optional<ProbeUnits> ReportedUnits(const LogContent& content, std::int64_t line) {
  std::optional<ProbeUnits> units;
  for (const Report& report : content.modalStates) {
    if (report.line >= line) break;
    for (double g : GNumbers(report.text)) {
      if (g == 20) units = ProbeUnits::kInches;
      if (g == 21) units = ProbeUnits::kMillimetres;
    }
  }
  return units;
}

}  // namespace

std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    const GrblLogOptions& options,
                                                    std::string& error,
                                                    std::vector<std::string>* notes) {
  std::vector<WalkPoint> walk;
  if (job.xPoints >= 2 && job.yPoints >= 2) {
    const std::int64_t count = std::int64_t{job.xPoints} * job.yPoints;
    walk.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) walk.push_back(ProbeWalkPoint(job, k));
  }
  return ReadGrblProbeLog(log, job, walk, options, error, notes);
}

std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    std::span<const WalkPoint> walk,
                                                    const GrblLogOptions& options,
                                                    std::string& error,
                                                    std::vector<std::string>* notes) {
  std::vector<std::string> said;
  if (job.xPoints < 2 || job.yPoints < 2 || !(job.xStart < job.xEnd) || !(job.yStart < job.yEnd)) {
    error = "The probe area is not set: the results cannot be matched to grid points.";
    return std::nullopt;
  }
  LogContent content;
  if (!ReadLog(log, content, error)) return std::nullopt;
  const std::optional<std::size_t> chosen = ChooseRun(content, job, walk, error);
  if (!chosen) return std::nullopt;
  const Run& run = content.runs[*chosen];
  if (content.runs.size() > 1) {
    std::string note = "The log holds ";
    AppendInteger(note, static_cast<std::int64_t>(content.runs.size()));
    note += " runs of the probing program; the results of run ";
    AppendInteger(note, static_cast<std::int64_t>(*chosen + 1));
    note += ", the last complete one (" + LineText(run.probes.front().line) + " to " +
            LineText(run.probes.back().line) + "), were taken.";
    said.push_back(note);
  }

  const auto reportsInches = AgreedValues(content.reportInches, {0}, error);
  if (!reportsInches) return std::nullopt;
  const bool inches = (*reportsInches)[0] != 0;

  Point3 offset;
  bool given = options.workOffset.has_value();  // by the operator, not by the log
  if (options.workOffset) {
    offset = *options.workOffset;
  } else {
    bool reportsNone = false;
    std::optional<Point3> logged = LoggedWorkOffset(content, run, inches, said, error, reportsNone);
    given = !logged && reportsNone && options.askWorkOffset;
    if (given) logged = options.askWorkOffset(error);
    if (!logged) return std::nullopt;
    offset = *logged;
  }
  if (given) {
    error = GivenOffsetDisagreement(content, run, offset, inches);
    if (!error.empty()) return std::nullopt;
    said.push_back("Work offset: " + OffsetText(offset, inches) + ", as given.");
  }
  ProbeUnits programUnits = options.programUnits;
  if (const std::optional<ProbeUnits> reported = ReportedUnits(content, run.probes.front().line);
      reported && *reported != programUnits) {
    programUnits = *reported;
    said.push_back("Units: " + std::string(UnitsName(programUnits)) +
                   ", as the last $G report before the run states.");
  }
  const bool programInches = programUnits == ProbeUnits::kInches;
  const double scale = inches == programInches ? 1.0
                       : programInches         ? 1.0 / kMillimetresPerInch
                                               : kMillimetresPerInch;

  const GridSpacing spacing = ProbeGridSpacing(job);
  std::vector<Point3> results;
  results.reserve(run.probes.size());
  for (std::size_t k = 0; k < run.probes.size(); ++k) {
    const Report& probe = run.probes[k];
    const Point3 work{(probe.values[0] - offset.x) * scale, (probe.values[1] - offset.y) * scale,
                      (probe.values[2] - offset.z) * scale};
    const WalkPoint& point = walk[k];
    // Within half a grid spacing, or it measured some other point: another job, another
    // work offset, or units other than the program's.
    if (!WithinHalfSpacing(spacing, work.x, work.y, point.x, point.y) || !std::isfinite(work.z)) {
      error = "Probe ";
      AppendInteger(error, static_cast<std::int64_t>(k + 1));
      error += " (" + LineText(probe.line) + ") was taken at " + PointText(work.x, work.y) +
               ", not at " + PointText(point.x, point.y) +
               " where the probing program probes it (work offset, units ";
      error += UnitsName(programUnits);
      error += ", grbl reporting in ";
      error += inches ? "inch" : "mm";
      error += ").";
      return std::nullopt;
    }
    results.push_back(work);
  }
  if (notes != nullptr) *notes = std::move(said);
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
