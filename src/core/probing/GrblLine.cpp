#include "probing/GrblLine.h"

#include <array>
#include <utility>

#include "probing/GrblReports.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr std::array<std::pair<std::string_view, GrblState>, 9> kStates = {{
    {"Idle", GrblState::kIdle},
    {"Run", GrblState::kRun},
    {"Hold", GrblState::kHold},
    {"Jog", GrblState::kJog},
    {"Home", GrblState::kHome},
    {"Alarm", GrblState::kAlarm},
    {"Check", GrblState::kCheck},
    {"Door", GrblState::kDoor},
    {"Sleep", GrblState::kSleep},
}};

// The report names "$#" answers with, each followed by three coordinates.
constexpr std::array<std::string_view, 9> kOffsetNames = {"G54", "G55", "G56", "G57", "G58",
                                                          "G59", "G28", "G30", "G92"};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// grbl sends printable ASCII only; anything else is noise or another baud rate.
bool IsPrintable(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// "a,b,c" as ReadReport reads a report's body; nullopt unless it holds `least` numbers or more.
std::optional<std::vector<double>> Numbers(std::string_view text, std::size_t least) {
  std::optional<grbl::Report> report = grbl::ReadReport(std::string(text) + "]", 0);
  if (!report || report->status >= 0 || report->values.size() < least) return std::nullopt;
  return std::move(report->values);
}

GrblLine Unknown() { return LineOfKind(GrblLineKind::kUnknown); }

GrblLine Coded(GrblLineKind kind, std::string_view digits) {
  if (!IsDigits(digits) || digits.size() > 3) return Unknown();
  GrblLine line = LineOfKind(kind);
  line.code = ParseInteger(digits);
  return line;
}

// "<Idle|MPos:1.000,2.000,3.000|FS:0,0|WCO:0.000,0.000,0.000>", the fields $10 chose.
GrblLine ReadStatus(std::string_view body) {
  GrblLine line = LineOfKind(GrblLineKind::kStatus);
  GrblStatusReport& status = line.status;
  const std::size_t stateEnd = body.find('|');
  std::string_view state = body.substr(0, stateEnd);
  if (const std::size_t colon = state.find(':'); colon != std::string_view::npos) {
    const std::string_view sub = state.substr(colon + 1);
    if (!IsDigits(sub) || sub.size() > 1) return Unknown();
    status.subState = sub[0] - '0';
    state = state.substr(0, colon);
  }
  bool named = false;
  for (const auto& [name, value] : kStates) {
    if (name == state) {
      status.state = value;
      named = true;
    }
  }
  if (!named) return Unknown();
  std::string_view fields =
      stateEnd == std::string_view::npos ? std::string_view() : body.substr(stateEnd + 1);
  while (!fields.empty()) {
    const std::size_t end = fields.find('|');
    const std::string_view field = fields.substr(0, end);
    fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) return Unknown();
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = field.substr(colon + 1);
    if (name == "MPos" || name == "WPos" || name == "WCO") {
      const std::optional<std::vector<double>> numbers = Numbers(value, 3);
      if (!numbers) return Unknown();
      const Point3 point = ReportedPoint(*numbers);
      (name == "MPos"   ? status.machinePosition
       : name == "WPos" ? status.workPosition
                        : status.workOffset) = point;
    } else if (name == "FS" || name == "F") {
      const std::optional<std::vector<double>> numbers = Numbers(value, 1);
      if (!numbers) return Unknown();
      status.feed = numbers->front();
    } else if (name == "Pn") {
      status.pins = std::string(value);
    }
    // Bf, Ln, Ov, A and the fields of later versions say nothing the probing needs.
  }
  if (!status.machinePosition && !status.workPosition) return Unknown();
  return line;
}

// "[NAME:body]".
GrblLine ReadFeedback(std::string_view name, std::string_view body) {
  GrblLine line;
  line.name = std::string(name);
  if (name == "MSG") {
    line.kind = GrblLineKind::kMessage;
    line.text = std::string(body);
    return line;
  }
  if (name == "GC") {
    line.kind = GrblLineKind::kModalState;
    line.text = std::string(body);
    return line;
  }
  if (name == "echo") {
    line.kind = GrblLineKind::kEcho;
    line.text = std::string(body);
    return line;
  }
  if (name == "PRB") {
    const std::optional<grbl::Report> report = grbl::ReadReport(std::string(body) + "]", 0);
    if (!report || report->status < 0 || report->values.size() < 3) return Unknown();
    line.kind = GrblLineKind::kProbe;
    line.values = report->values;
    line.touched = report->status == 1;
    return line;
  }
  if (name == "TLO") {
    const std::optional<std::vector<double>> numbers = Numbers(body, 1);
    if (!numbers) return Unknown();
    line.kind = GrblLineKind::kToolOffset;
    line.values = *numbers;
    return line;
  }
  for (const std::string_view offset : kOffsetNames) {
    if (name != offset) continue;
    const std::optional<std::vector<double>> numbers = Numbers(body, 3);
    if (!numbers) return Unknown();
    line.kind = GrblLineKind::kOffset;
    line.values = *numbers;
    return line;
  }
  for (const char c : name) {
    if (c < 'A' || c > 'Z') return Unknown();
  }
  line.kind = name.empty() ? GrblLineKind::kUnknown : GrblLineKind::kFeedback;
  line.text = std::string(body);
  return line;
}

}  // namespace

std::string_view GrblStateName(GrblState state) {
  for (const auto& [name, value] : kStates) {
    if (value == state) return name;
  }
  return "?";
}

Point3 ReportedPoint(const std::vector<double>& values) {
  return {values.size() > 0 ? values[0] : 0.0, values.size() > 1 ? values[1] : 0.0,
          values.size() > 2 ? values[2] : 0.0};
}

GrblLine ReadGrblLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  if (text.empty()) return {};
  if (!IsPrintable(text)) return Unknown();
  if (text == "ok") return LineOfKind(GrblLineKind::kOk);
  if (StartsWith(text, "error:")) return Coded(GrblLineKind::kError, text.substr(6));
  if (StartsWith(text, "ALARM:")) return Coded(GrblLineKind::kAlarm, text.substr(6));
  if (StartsWith(text, "Grbl ") || StartsWith(text, "GrblHAL ")) {
    GrblLine line = LineOfKind(GrblLineKind::kBanner);
    line.text = std::string(text);
    return line;
  }
  if (text.front() == '<' && text.back() == '>') {
    return ReadStatus(text.substr(1, text.size() - 2));
  }
  if (text.front() == '[' && text.back() == ']') {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Unknown();
    return ReadFeedback(text.substr(1, colon - 1), text.substr(colon + 1, text.size() - colon - 2));
  }
  if (text.front() == '$') {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Unknown();
    const std::string_view name = text.substr(1, equals - 1);
    const bool startupBlock = name.size() == 2 && name[0] == 'N' && IsDigits(name.substr(1));
    if (!IsDigits(name) && !startupBlock) return Unknown();
    GrblLine line = LineOfKind(GrblLineKind::kSetting);
    line.name = std::string(name);
    line.text = std::string(text.substr(equals + 1));
    return line;
  }
  if (text.front() == '>') {
    const std::size_t answer = text.rfind(":ok");
    const bool ok = answer != std::string_view::npos && answer + 3 == text.size();
    if (!ok && text.find(":error:") == std::string_view::npos) return Unknown();
    GrblLine line = LineOfKind(GrblLineKind::kStartupLine);
    line.text = std::string(text.substr(1));
    return line;
  }
  return Unknown();
}

}  // namespace orvane
