#include "probing/GrblReports.h"

#include "probing/G38ProbeProgram.h"
#include "text/Number.h"
#include "words/LineLexer.h"

namespace orvane::grbl {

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

int WorkSystemIndex(std::optional<CodeTenths> code) {
  for (std::size_t k = 0; k < gcode::kGrblWorkSystems; ++k) {
    if (code == gcode::kWorkSystems[k]) return static_cast<int>(k);
  }
  return -1;
}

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
    } else if (text.front() != '[' && text.front() != '<' && text.front() != '$') {
      // A line the sender echoed: what it sent grbl.
      Report command;
      command.line = lineNumber;
      command.text = std::string(text);
      if (ChangesWorkOffset(text)) content.offsetCommands.push_back(command);
      for (const CodeTenths g : GCodes(text)) {
        if (g == gcode::kInches || g == gcode::kMillimetres)
          command.values = {static_cast<double>(g)};
      }
      if (!command.values.empty()) content.unitsCommands.push_back(command);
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

}  // namespace orvane::grbl
