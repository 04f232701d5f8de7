#include "probing/GrblWorkOffset.h"

#include <cmath>
#include <cstddef>

#include "text/Number.h"

namespace orvane::grbl {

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

std::string WorkSystemName(int system) {
  return CodeText('G', gcode::kWorkSystems[static_cast<std::size_t>(system)]);
}

std::string OffsetText(const Point3& offset, bool inches) {
  std::string text;
  for (const double value : {offset.x, offset.y, offset.z}) {
    if (!text.empty()) text += ',';
    AppendFixed(text, value, inches ? kShownDecimals : 3);
  }
  return text;
}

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

}  // namespace orvane::grbl
