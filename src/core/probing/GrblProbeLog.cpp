#include "probing/GrblProbeLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gcode/ProgramUnits.h"
#include "geom/LengthUnits.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeWalk.h"
#include "text/Number.h"
#include "words/GCodeGroups.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

// grbl reports positions with three decimals in millimetres, four in inches: two
// reports of one offset may differ by the rounding of each of its parts.
constexpr double kReportedMillimetreRounding = 0.002;
constexpr double kReportedInchRounding = 0.0002;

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

// One "$#" report: the work systems' offsets G54..G59, then G92 and the tool offset.
struct OffsetReport {
  std::int64_t line = 0;                                               // of its "[G54:...]"
  std::array<std::optional<Report>, gcode::kGrblWorkSystems> systems;  // G54 .. G59
  std::optional<Report> g92;
  std::optional<Report> tlo;
};

// A run of the probing program: its probe results, from the line where it began.
struct Run {
  std::int64_t startLine = 0;
  std::vector<Report> probes;
};

// Everything the log says, in order.
struct LogContent {
  std::vector<Run> runs;
  std::vector<OffsetReport> offsets;
  std::vector<Report> modalStates;     // "[GC:...]" of "$G", the words in `text`
  std::vector<Report> statusOffsets;   // the WCO of status reports
  std::vector<Report> reportInches;    // "$13=" settings, value 0 or 1
  std::vector<Report> offsetCommands;  // lines that change the work offset
};

// The index (0 for G54) of the work system, of those grbl has, that a G code selects, or
// -1.
int WorkSystemIndex(std::optional<CodeTenths> code) {
  for (std::size_t k = 0; k < gcode::kGrblWorkSystems; ++k) {
    if (code == gcode::kWorkSystems[k]) return static_cast<int>(k);
  }
  return -1;
}

// The G codes of a line as grbl reads them: blanks dropped, comments left out.
std::vector<CodeTenths> GCodes(std::string_view line) {
  Block block;
  LexLine(line, LexMode::kLenientCompact, block);
  std::vector<CodeTenths> codes;
  for (const Word& word : block.words) {
    if (word.letter != 'G' || word.kind != WordValue::kNumber) continue;
    if (const std::optional<CodeTenths> code = CodeOf(word.value)) codes.push_back(*code);
  }
  return codes;
}

// Whether a line the sender sent changes the work offset: G10 (sets a work system),
// G92 and its cancel, G43.1 and G49 (tool length), or a change of work system.
bool ChangesWorkOffset(std::string_view line) {
  for (const CodeTenths g : GCodes(line)) {
    if (g == gcode::kSetOffsets || g == gcode::kShift || g == gcode::kShiftCancel ||
        g == gcode::kToolLengthDynamic || g == gcode::kToolLengthCancel ||
        WorkSystemIndex(g) >= 0) {
      return true;
    }
  }
  return false;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool ReadLog(std::string_view log, LogContent& content, std::string& error) {
  std::int64_t lineNumber = 0;
  bool afterToolOffset = false;  // the previous line was "$#"'s "[TLO:...]"
  bool runEnded = true;          // the next probe result begins a new run
  std::int64_t runStart = 1;
  auto unreadable = [&](std::string_view line) {
    error = "Unreadable report on " + LineText(lineNumber) + ": " + std::string(line);
    return false;
  };
  while (!log.empty()) {
    ++lineNumber;
    const std::size_t end = log.find('\n');
    std::string_view line = log.substr(0, end);
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    const std::string_view text = line.substr(first);

    // A reset, an alarm or the program's first line sent again: what follows is another run.
    if (StartsWith(text, "Grbl ") || StartsWith(text, "ALARM") ||
        text.find(kProbingProgramTitle) != std::string_view::npos) {
      runEnded = true;
      runStart = lineNumber;
    }

    const std::size_t probeAt = line.find("[PRB:");
    const std::size_t modalAt = line.find("[GC:");
    const std::size_t offsetAt = modalAt == std::string_view::npos ? line.find("[G") : modalAt;
    const std::size_t toolAt = line.find("[TLO:");
    const std::size_t statusAt = text.front() == '<' ? line.find("WCO:") : std::string_view::npos;
    if (probeAt != std::string_view::npos) {
      const std::size_t at = probeAt;
      // "$#" ends its report with the last probe result, "[PRB:...]" right after
      // "[TLO:...]": an echo of an earlier probe, not a probe of this program.
      if (!afterToolOffset) {
        std::optional<Report> report = ReadReport(line.substr(at + 5), lineNumber);
        if (!report || report->values.size() != 3 || report->status < 0) return unreadable(line);
        report->text = std::string(line.substr(at));
        if (runEnded) {
          content.runs.push_back({runStart, {}});
          runEnded = false;
        }
        content.runs.back().probes.push_back(*report);
        // A probe that did not touch stops grbl with an alarm: the run ends there.
        if (report->status == 0) runEnded = true;
      }
    } else if (offsetAt != std::string_view::npos && modalAt == std::string_view::npos) {
      const std::size_t at = offsetAt;
      // "$#": [G54:...] .. [G59:...], [G28:...], [G30:...], [G92:...].
      const std::size_t length = DecimalNumberLength(line.substr(at + 2));
      const std::optional<CodeTenths> code =
          length > 0 ? CodeOf(ParseDecimal(line.substr(at + 2, length))) : std::nullopt;
      const int system = WorkSystemIndex(code);
      if (length > 0 && line.substr(at + 2 + length, 1) == ":" &&
          (system >= 0 || code == gcode::kShift)) {
        std::optional<Report> report = ReadReport(line.substr(at + 3 + length), lineNumber);
        if (!report || report->values.size() != 3 || report->status >= 0) return unreadable(line);
        report->text = std::string(line.substr(at));
        if (system == 0 || content.offsets.empty())
          content.offsets.push_back({lineNumber, {}, {}, {}});
        OffsetReport& offsets = content.offsets.back();
        if (system >= 0) {
          offsets.systems[static_cast<std::size_t>(system)] = *report;
        } else {
          offsets.g92 = *report;
        }
      }
    } else if (toolAt != std::string_view::npos) {
      const std::size_t at = toolAt;
      std::optional<Report> report = ReadReport(line.substr(at + 5), lineNumber);
      if (!report || report->values.size() != 1 || report->status >= 0) return unreadable(line);
      report->text = std::string(line.substr(at));
      if (content.offsets.empty()) content.offsets.push_back({lineNumber, {}, {}, {}});
      content.offsets.back().tlo = *report;
    } else if (modalAt != std::string_view::npos) {
      const std::size_t at = modalAt;
      Report state;
      state.line = lineNumber;
      state.text = std::string(line.substr(at));
      content.modalStates.push_back(state);
    } else if (statusAt != std::string_view::npos) {
      std::string_view rest = line.substr(statusAt + 4);
      rest = rest.substr(0, rest.find_first_of("|>"));
      std::optional<Report> report = ReadReport(std::string(rest) + "]", lineNumber);
      if (!report || report->values.size() != 3 || report->status >= 0) return unreadable(line);
      report->text = "WCO:" + std::string(rest);
      content.statusOffsets.push_back(*report);
    } else if (text.front() != '[' && text.front() != '<' && text.front() != '$' &&
               ChangesWorkOffset(text)) {
      Report command;
      command.line = lineNumber;
      command.text = std::string(text);
      content.offsetCommands.push_back(command);
    }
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

// The run the results come from: the last complete one (every probe touched, one a point
// of `walk`). nullopt, with the reason of the last run, when there is none.
std::optional<std::size_t> ChooseRun(const LogContent& content, const JobSettings& job,
                                     std::span<const WalkPoint> walk, std::string& error) {
  const std::int64_t expected = static_cast<std::int64_t>(walk.size());
  for (std::size_t k = content.runs.size(); k-- > 0;) {
    const std::vector<Report>& probes = content.runs[k].probes;
    const bool touched = std::all_of(probes.begin(), probes.end(),
                                     [](const Report& probe) { return probe.status == 1; });
    if (touched && static_cast<std::int64_t>(probes.size()) == expected) return k;
  }
  // No complete run: the last probe that did not touch says most; else the last run's count.
  for (std::size_t r = content.runs.size(); r-- > 0;) {
    const std::vector<Report>& probes = content.runs[r].probes;
    const std::size_t k = static_cast<std::size_t>(
        std::find_if(probes.begin(), probes.end(),
                     [](const Report& probe) { return probe.status != 1; }) -
        probes.begin());
    if (k == probes.size()) continue;
    const Report& probe = probes[k];
    error = "Probe ";
    AppendInteger(error, static_cast<std::int64_t>(k + 1));
    if (static_cast<std::int64_t>(k) < expected) {
      const WalkPoint& point = walk[k];
      error += " (column ";
      AppendInteger(error, point.column + 1);
      error += ", row ";
      AppendInteger(error, point.row + 1);
      error += ", at " + PointText(point.x, point.y) + ")";
    }
    error += " did not touch the work: " + probe.text + " on " + LineText(probe.line) + ".";
    return std::nullopt;
  }
  const std::vector<Report> none;
  const std::vector<Report>& probes = content.runs.empty() ? none : content.runs.back().probes;
  error = "The log holds ";
  AppendInteger(error, static_cast<std::int64_t>(probes.size()));
  error += " probe results ([PRB:...] lines); ";
  if (expected == std::int64_t{job.xPoints} * job.yPoints) {
    error += "the grid has ";
    AppendInteger(error, expected);
    error += " points (";
    AppendInteger(error, job.xPoints);
    error += " x ";
    AppendInteger(error, job.yPoints);
    error += ").";
  } else {
    error += "the program probes ";
    AppendInteger(error, expected);
    error += " points.";
  }
  return std::nullopt;
}

// The work system that "$G" last reported before `line` (0 for G54), and that report.
std::pair<int, const Report*> ActiveWorkSystem(const LogContent& content, std::int64_t line) {
  const Report* state = nullptr;
  for (const Report& report : content.modalStates) {
    if (report.line < line) state = &report;
  }
  if (state == nullptr) return {0, nullptr};
  for (const CodeTenths g : GCodes(state->text)) {
    if (const int system = WorkSystemIndex(g); system >= 0) return {system, state};
  }
  return {0, state};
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

std::string WorkSystemName(int system) {
  return CodeText('G', gcode::kWorkSystems[static_cast<std::size_t>(system)]);
}

// "x,y,z" as grbl reports an offset: three decimals in millimetres, four in inches.
std::string OffsetText(const Point3& offset, bool inches) {
  std::string text;
  for (const double value : {offset.x, offset.y, offset.z}) {
    if (!text.empty()) text += ',';
    AppendFixed(text, value, inches ? kShownDecimals : 3);
  }
  return text;
}

// Why an offset the operator gave is not the one grbl applied during the run: a status
// report from the run's start to its last probe whose WCO (the active system's offset
// with G92 and the tool offset) differs from it beyond the report's rounding; empty
// when none does.
std::string GivenOffsetDisagreement(const LogContent& content, const Run& run, const Point3& offset,
                                    bool inches) {
  const double rounding = inches ? kReportedInchRounding : kReportedMillimetreRounding;
  const double given[] = {offset.x, offset.y, offset.z};
  for (const Report& status : content.statusOffsets) {
    if (status.line < run.startLine || status.line > run.probes.back().line) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      if (std::abs(status.values[k] - given[k]) <= rounding) continue;
      return "The work offset given, " + OffsetText(offset, inches) +
             ", is not the one grbl applied: the status report on " + LineText(status.line) +
             " gives " + status.text +
             " (the active work system's offset with G92 and the tool offset). Give that "
             "offset, or send $# before probing and import the new log.";
    }
  }
  return {};
}

// The work offset grbl applied during the run: the active system's, G92's and the tool
// offset, as the last "$#" before the run reported them; nullopt with the reason when
// the log does not give it, or shows it changing after that report.
std::optional<Point3> LoggedWorkOffset(const LogContent& content, const Run& run, bool inches,
                                       std::vector<std::string>& notes, std::string& error,
                                       bool& reportsNone) {
  const OffsetReport* used = nullptr;
  for (const OffsetReport& report : content.offsets) {
    if (report.line < run.probes.front().line) used = &report;
  }
  const auto [system, state] = ActiveWorkSystem(content, run.probes.front().line);
  if (used == nullptr || !used->systems[static_cast<std::size_t>(system)]) {
    error = "The log reports no work offset: send $# before saving the log (its [" +
            WorkSystemName(system) + ":...] line), or give the offset.";
    reportsNone = true;
    return std::nullopt;
  }
  if (state == nullptr && system == 0) {
    notes.push_back(
        "The log holds no $G report ([GC:...]) before the run: the work offset of "
        "G54 was taken.");
  }
  const std::optional<Report>& systemReport = used->systems[static_cast<std::size_t>(system)];
  const std::vector<double> g92 = used->g92 ? used->g92->values : std::vector<double>{0, 0, 0};
  const double tlo = used->tlo ? used->tlo->values[0] : 0.0;
  const Point3 offset{systemReport->values[0] + g92[0], systemReport->values[1] + g92[1],
                      systemReport->values[2] + g92[2] + tlo};

  // From that report on, the offset must stay: no later report of another, no command
  // that changes it, and every status report's WCO the same within its rounding.
  for (const OffsetReport& report : content.offsets) {
    if (report.line <= used->line) continue;
    for (std::size_t k = 0; k < report.systems.size(); ++k) {
      const std::optional<Report>& later = report.systems[k];
      const std::optional<Report>& earlier = used->systems[k];
      if (later && earlier && later->values != earlier->values) {
        error = "The log reports two different values: " + earlier->text + " on " +
                LineText(earlier->line) + ", " + later->text + " on " + LineText(later->line) + ".";
        return std::nullopt;
      }
    }
  }
  for (const Report& command : content.offsetCommands) {
    if (command.line <= used->line) continue;
    error = "The work offset was changed after the $# report on " + LineText(used->line) + ": " +
            command.text + " on " + LineText(command.line) +
            ". Send $# again after the last change, probe again, and import the new log.";
    return std::nullopt;
  }
  const double rounding = inches ? kReportedInchRounding : kReportedMillimetreRounding;
  for (const Report& status : content.statusOffsets) {
    if (status.line <= used->line) continue;
    const double shown[] = {offset.x, offset.y, offset.z};
    for (std::size_t k = 0; k < 3; ++k) {
      if (std::abs(status.values[k] - shown[k]) <= rounding) continue;
      error = "The work offset changed after the $# report on " + LineText(used->line) +
              ": the status report on " + LineText(status.line) + " gives " + status.text +
              ", not " + OffsetText(offset, inches) + " (" + WorkSystemName(system) +
              " with G92 and the tool offset). Send $# again after the last change, probe "
              "again, and import the new log.";
      return std::nullopt;
    }
  }
  // "[G55:a,b,c]" is named "G55 a,b,c".
  const std::string& reported = systemReport->text;
  const std::size_t colon = reported.find(':');
  std::string note = "Work offset: " + WorkSystemName(system) + " " +
                     reported.substr(colon + 1, reported.find(']') - colon - 1);
  note += " from the $# report on " + LineText(used->line);
  if (used->g92 || used->tlo) note += ", with G92 and the tool offset";
  note += ".";
  notes.push_back(note);
  return offset;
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
