#include "probing/GrblProbeLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gcode/ProgramUnits.h"
#include "geom/LengthUnits.h"
#include "probing/G38ProbeProgram.h"
#include "probing/GrblReports.h"
#include "probing/GrblRunChoice.h"
#include "probing/GrblWorkOffset.h"
#include "probing/ProbeWalk.h"
#include "text/Number.h"
#include "words/GCodeGroups.h"
#include "words/LineLexer.h"

namespace orvane {

// The log's reports, its runs and its work offset are read by the parts in GrblReports,
// GrblRunChoice and GrblWorkOffset.
using grbl::ChooseRun;
using grbl::ChosenRun;
using grbl::GCodes;
using grbl::GivenOffsetDisagreement;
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
    for (const CodeTenths g : GCodes(report.text)) {
      if (g == gcode::kInches) units = ProbeUnits::kInches;
      if (g == gcode::kMillimetres) units = ProbeUnits::kMillimetres;
    }
  }
  return units;
}

// The probing program's units and where they were found.
struct ProgramUnitsFound {
  ProbeUnits units = ProbeUnits::kMillimetres;
  std::string source;
};

// The units of a G20 or G21, kept as a report's value.
ProbeUnits UnitsOfG(double code) {
  return code == gcode::kInches ? ProbeUnits::kInches : ProbeUnits::kMillimetres;
}

// The units of the probing program the run answers. The last G20 or G21 the sender sent
// before the run's first probe is in force at every probe of it; the record says which
// program was written; a "$G" before the run tells the state only until the program sets
// its own.
std::optional<ProgramUnitsFound> FindProgramUnits(const LogContent& content, const Run& run,
                                                  const GrblLogOptions& options,
                                                  std::string& error) {
  const Report* echoed = nullptr;
  for (const Report& command : content.unitsCommands) {
    if (command.line < run.probes.front().line) echoed = &command;
  }
  std::string echoSource;
  if (echoed != nullptr) {
    echoSource = "its " + std::string(UnitsWord(UnitsOfG(echoed->values[0]))) + " on " +
                 LineText(echoed->line);
  }
  if (options.recordUnits) {
    if (echoed != nullptr && UnitsOfG(echoed->values[0]) != *options.recordUnits) {
      error = "The log answers a probing program in " +
              std::string(UnitsName(UnitsOfG(echoed->values[0]))) + " (" + echoSource +
              "), but scan.rec records the map in " + std::string(UnitsName(*options.recordUnits)) +
              ": the log is of another probing program. Import the log of the program Map "
              "wrote last, or Map again.";
      return std::nullopt;
    }
    return ProgramUnitsFound{*options.recordUnits,
                             "the probing program's (scan.rec" +
                                 (echoed != nullptr ? "; " + echoSource : std::string()) + ")"};
  }
  if (echoed != nullptr) {
    return ProgramUnitsFound{UnitsOfG(echoed->values[0]),
                             "the probing program's (" + echoSource + ")"};
  }
  if (const std::optional<ProbeUnits> reported = ReportedUnits(content, run.probes.front().line)) {
    return ProgramUnitsFound{*reported, "as the last $G report before the run states"};
  }
  return ProgramUnitsFound{options.programUnits, "the probing program's as Map tells them"};
}

// The recorded touches of a run of `layout`, in order: the last at each point, the first
// point's again last of all when the program repeats it.
std::vector<Report> RecordedTouches(const Run& run, const ProbeLayout& layout) {
  const auto touches = static_cast<std::size_t>(std::max(layout.touches, 1));
  std::vector<Report> recorded;
  recorded.reserve(run.probes.size() / touches);
  for (std::size_t k = touches - 1; k < run.probes.size(); k += touches) {
    recorded.push_back(run.probes[k]);
  }
  return recorded;
}

// The touches in work coordinates and the probing program's units, into `results` in
// order; the index of the first that lies away from its grid point (the last one put into
// `results`), or the count when every one is on its point. `walk` is the points probed, in
// order, the repeated one included.
std::size_t ResultsOnGrid(const std::vector<Report>& probes, std::span<const WalkPoint> walk,
                          const ProbeWalk& grid, const Point3& offset, ProbeUnits units,
                          bool reportsInches, std::vector<Point3>& results) {
  const bool programInches = units == ProbeUnits::kInches;
  const double scale = reportsInches == programInches ? 1.0
                       : programInches                ? 1.0 / kMillimetresPerInch
                                                      : kMillimetresPerInch;
  results.clear();
  results.reserve(probes.size());
  for (std::size_t k = 0; k < probes.size(); ++k) {
    const Report& probe = probes[k];
    const Point3 work{(probe.values[0] - offset.x) * scale, (probe.values[1] - offset.y) * scale,
                      (probe.values[2] - offset.z) * scale};
    results.push_back(work);
    // Within half a grid spacing, or it measured some other point: another job, another
    // work offset, or other units.
    const WalkPoint& point = walk[k];
    if (!grid.WithinHalfSpacing(work.x, work.y, point.x, point.y) || !std::isfinite(work.z)) {
      return k;
    }
  }
  return probes.size();
}

// The log read for `walk`, points of `grid`, by a program of one of `layouts`.
std::optional<std::vector<Point3>> ReadLogFor(std::string_view log, const JobSettings& job,
                                              const ProbeWalk& grid,
                                              std::span<const WalkPoint> walk,
                                              std::span<const ProbeLayout> layouts,
                                              const GrblLogOptions& options, std::string& error,
                                              GrblLogFindings* findings);

}  // namespace

std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    const ProbeWalk& walk,
                                                    const GrblLogOptions& options,
                                                    std::string& error, GrblLogFindings* findings) {
  std::span<const WalkPoint> points;
  if (walk.points().x >= 2 && walk.points().y >= 2) points = walk.Walk();
  // Without the record's word: the job's own program first, then the other touch, then a
  // program written before the seek and the repeat (each gives another count).
  const int touches = TouchesPerPoint(job);
  const std::vector<ProbeLayout> layouts =
      options.layout
          ? std::vector<ProbeLayout>{*options.layout}
          : std::vector<ProbeLayout>{{touches, true}, {3 - touches, true}, kSingleTouchNoRepeat};
  return ReadLogFor(log, job, walk, points, layouts, options, error, findings);
}

std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    const ProbeWalk& walk,
                                                    std::span<const WalkPoint> points,
                                                    const GrblLogOptions& options,
                                                    std::string& error, GrblLogFindings* findings) {
  const int touches = TouchesPerPoint(job);
  const std::vector<ProbeLayout> layouts =
      options.layout ? std::vector<ProbeLayout>{*options.layout}
                     : std::vector<ProbeLayout>{{touches, false}, {3 - touches, false}};
  return ReadLogFor(log, job, walk, points, layouts, options, error, findings);
}

namespace {

std::optional<std::vector<Point3>> ReadLogFor(std::string_view log, const JobSettings& job,
                                              const ProbeWalk& grid,
                                              std::span<const WalkPoint> walk,
                                              std::span<const ProbeLayout> layouts,
                                              const GrblLogOptions& options, std::string& error,
                                              GrblLogFindings* findings) {
  std::vector<std::string> said;
  if (job.xPoints < 2 || job.yPoints < 2 || !(job.xStart < job.xEnd) || !(job.yStart < job.yEnd)) {
    error = "The probe area is not set: the results cannot be matched to grid points.";
    return std::nullopt;
  }
  LogContent content;
  if (!ReadLog(log, content, error)) return std::nullopt;
  const std::optional<ChosenRun> chosen = ChooseRun(content, job, walk, layouts, error);
  if (!chosen) return std::nullopt;
  const Run& run = content.runs[chosen->index];
  const ProbeLayout& layout = chosen->layout;
  if (content.runs.size() > 1) {
    std::string note = "The log holds ";
    AppendInteger(note, static_cast<std::int64_t>(content.runs.size()));
    note += " runs of the probing program; the results of run ";
    AppendInteger(note, static_cast<std::int64_t>(chosen->index + 1));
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
  const std::optional<ProgramUnitsFound> units = FindProgramUnits(content, run, options, error);
  if (!units) return std::nullopt;
  said.push_back("Units: " + std::string(UnitsName(units->units)) + ", " + units->source +
                 "; grbl reported in " + (inches ? "inch" : "mm") +
                 (content.reportInches.empty() ? " ($13 is not in the log: its default)."
                                               : " (" + content.reportInches.back().text + ")."));

  if (!layout.repeatsFirst && layouts.front().repeatsFirst) {
    said.push_back(
        "The run does not probe its first point again at the end (a probing program of an "
        "earlier Orvane, as its count of results tells): nothing shows that the probe "
        "repeated.");
  }

  const std::vector<Report> touches = RecordedTouches(run, layout);
  std::vector<WalkPoint> probed(walk.begin(), walk.end());
  if (layout.repeatsFirst && !walk.empty()) probed.push_back(walk.front());
  std::vector<Point3> results;
  const std::size_t off =
      ResultsOnGrid(touches, probed, grid, offset, units->units, inches, results);
  if (off < touches.size()) {
    const Report& probe = touches[off];
    const WalkPoint& point = probed[off];
    const Point3& work = results.back();
    error = "Probe ";
    AppendInteger(error, static_cast<std::int64_t>(off + 1));
    error += " (" + LineText(probe.line) + ") was taken at " + PointText(work.x, work.y) +
             ", not at " + PointText(point.x, point.y) +
             " where the probing program probes it (work offset, units ";
    error += UnitsName(units->units);
    error += ", grbl reporting in ";
    error += inches ? "inch" : "mm";
    error += ").";
    // Other units that would put every result on its point are most likely the right ones.
    for (const ProbeUnits other : {ProbeUnits::kMillimetres, ProbeUnits::kInches}) {
      for (const bool otherInches : {false, true}) {
        if (other == units->units && otherInches == inches) continue;
        std::vector<Point3> tried;
        if (ResultsOnGrid(touches, probed, grid, offset, other, otherInches, tried) <
            touches.size()) {
          continue;
        }
        error += " Every result lies on its grid point read as a probing program in ";
        error += UnitsName(other);
        error += " with grbl reporting in ";
        error += otherInches ? "inch ($13=1)" : "mm ($13=0)";
        error += ": check the units of the probing program and $13.";
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
  if (findings != nullptr) {
    findings->notes = std::move(said);
    findings->units = units->units;
    findings->reportsInches = inches;
    findings->run = "log lines " + std::to_string(run.probes.front().line) + " to " +
                    std::to_string(run.probes.back().line);
    findings->workOffset = OffsetText(offset, inches) + (given ? ", as given" : ", from $#");
    findings->layout = layout;
    findings->repeat.reset();
    if (layout.repeatsFirst) findings->repeat = results.back();
  }
  if (layout.repeatsFirst) results.pop_back();
  return results;
}

}  // namespace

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
