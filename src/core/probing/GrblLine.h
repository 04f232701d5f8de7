// One line grbl 1.1 sends, read: "ok", "error:N", "ALARM:N", the start-up banner,
// "[MSG:...]", "[PRB:x,y,z:s]", "[GC:...]", "$#"'s "[G54:...]" to "[TLO:...]",
// "[echo:...]" and the other "[NAME:...]" feedback, "<...>" status reports, "$N=value"
// settings and the start-up blocks' ">...:ok". The live link reads every line through
// this; the console-log import reads the same reports (GrblReports' ReadReport) out of
// a sender's decorated lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"

namespace orvane {

enum class GrblLineKind {
  kEmpty,
  kOk,
  kError,        // `code`: grbl's error number
  kAlarm,        // `code`: grbl's alarm number
  kBanner,       // "Grbl 1.1h ['$' for help]": grbl (re)started; `text` the whole line
  kMessage,      // "[MSG:text]"
  kProbe,        // "[PRB:x,y,z:s]": `values`, `touched`
  kModalState,   // "[GC:G0 G54 G17 G21 ...]": `text` the words
  kOffset,       // "[G54:x,y,z]" .. "[G59:...]", "[G28:...]", "[G30:...]", "[G92:...]"
  kToolOffset,   // "[TLO:z]"
  kEcho,         // "[echo:line]"
  kFeedback,     // any other "[NAME:...]": "[VER:...]", "[OPT:...]", "[HLP:...]"
  kStatus,       // "<State|MPos:...|...>": `status`
  kSetting,      // "$13=0": `name` "13", `text` "0"; "$N0=line"
  kStartupLine,  // ">G54:ok": a start-up block grbl ran, with its answer
  kUnknown,      // none of these: noise on the line, another program, another rate
};

// The state a status report starts with.
enum class GrblState { kIdle, kRun, kHold, kJog, kHome, kAlarm, kCheck, kDoor, kSleep };

std::string_view GrblStateName(GrblState state);  // "Idle", "Hold", ...

struct GrblStatusReport {
  GrblState state = GrblState::kIdle;
  int subState = -1;  // Hold:0 (held) or Hold:1 (stopping), Door:0..3; -1 when none
  std::optional<Point3> machinePosition;  // MPos
  std::optional<Point3> workPosition;     // WPos (grbl sends one of the two, as $10 says)
  std::optional<Point3> workOffset;       // WCO: the work system's offset, G92's, the tool's
  std::string pins;                       // Pn: the inputs active now ("P": the probe)
  std::optional<double> feed;             // FS or F: the feed now
};

struct GrblLine {
  GrblLineKind kind = GrblLineKind::kEmpty;
  int code = 0;
  std::string name;            // kOffset: "G54", "G92", ...; kSetting: "13", "N0"; kFeedback: "VER"
  std::vector<double> values;  // kProbe, kOffset: X, Y, Z (and any further axes); kToolOffset: Z
  bool touched = false;        // kProbe: ":1", the probe touched
  std::string text;            // kBanner, kMessage, kModalState, kEcho, kSetting, kStartupLine
  GrblStatusReport status;     // kStatus
};

// A line of `kind` with nothing more to it.
inline GrblLine LineOfKind(GrblLineKind kind) {
  GrblLine line;
  line.kind = kind;
  return line;
}

// Reads one line as grbl sent it, without its line end (a CR left on it is ignored).
GrblLine ReadGrblLine(std::string_view line);

// X, Y and Z of a report's values.
Point3 ReportedPoint(const std::vector<double>& values);

}  // namespace orvane
