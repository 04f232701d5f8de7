#include "machine/MachineStart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "geom/LengthUnits.h"
#include "probing/G38ProbeProgram.h"
#include "probing/GrblCodes.h"
#include "probing/GrblReports.h"
#include "probing/GrblWorkOffset.h"
#include "probing/ProbeProgramText.h"
#include "probing/SeekTouch.h"
#include "text/Number.h"

namespace orvane {
namespace {

// The setting numbers the start reads.
constexpr std::string_view kReportInches = "13";
constexpr std::string_view kHomingEnabled = "22";
constexpr std::array<std::string_view, 3> kMaxTravel = {"130", "131", "132"};
constexpr std::string_view kZAcceleration = "122";  // mm/s^2, whatever $13 says

StepFailure Refused(std::string reason) { return {false, false, std::move(reason)}; }

// A line as it came, its bytes outside printable ASCII shown as \xNN.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte <= '~') {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

std::string Quoted(std::string_view line) { return "\"" + std::string(line) + "\""; }

std::string Number(double value) { return FormatFixed(value, kShownDecimals); }

std::string PointText(const Point3& point, int decimals) {
  return FormatFixed(point.x, decimals) + "," + FormatFixed(point.y, decimals) + "," +
         FormatFixed(point.z, decimals);
}

bool ReportsInches(const GrblReported& reported) {
  const auto setting = reported.settings.find(std::string(kReportInches));
  return setting != reported.settings.end() && setting->second == "1";
}

double ToProgram(bool reportsInches, LengthUnits units) {
  const bool programInches = units == LengthUnits::kInches;
  if (reportsInches == programInches) return 1.0;
  return programInches ? 1.0 / kMillimetresPerInch : kMillimetresPerInch;
}

// The work system "$G" reported (0 for G54), or G54 when it named none.
int ActiveSystem(const GrblReported& reported) {
  for (const CodeTenths g : grbl::GCodes(reported.modalState)) {
    if (const int system = grbl::WorkSystemIndex(g); system >= 0) return system;
  }
  return 0;
}

// The machine position of the last status report: MPos, or WPos with the last WCO.
std::optional<Point3> MachinePosition(const GrblReported& reported) {
  if (!reported.status) return std::nullopt;
  if (reported.status->machinePosition) return reported.status->machinePosition;
  if (!reported.status->workPosition || !reported.statusWorkOffset) return std::nullopt;
  const Point3& work = *reported.status->workPosition;
  const Point3& offset = *reported.statusWorkOffset;
  return Point3{work.x + offset.x, work.y + offset.y, work.z + offset.z};
}

bool ProbeTriggered(const GrblReported& reported) {
  return reported.status && reported.status->pins.find('P') != std::string::npos;
}

// The line sent without its line end.
std::string Line(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Sends `line`; a fault unless grbl answers "ok".
StepResult SendChecked(GrblSession& session, const std::string& line, Answer* answer = nullptr) {
  Answer got = session.Send(line);
  if (got.kind != AnswerKind::kOk) return FaultOf(got, "the answer to " + Quoted(line));
  if (answer != nullptr) *answer = std::move(got);
  return std::nullopt;
}

StepResult ReadStatusChecked(GrblSession& session, const std::string& doing) {
  const Answer got = session.ReadStatus();
  if (got.kind != AnswerKind::kOk) return FaultOf(got, doing);
  return std::nullopt;
}

// Why grbl's state keeps it from taking a move; empty when Idle.
std::string NotIdleReason(const GrblReported& reported) {
  const GrblState state = reported.status ? reported.status->state : GrblState::kIdle;
  switch (state) {
    case GrblState::kIdle:
      return {};
    case GrblState::kAlarm: {
      std::string reason = "grbl is in Alarm";
      if (reported.alarm) {
        reason += " (" + GrblAlarmText(*reported.alarm) + ")";
      } else if (!reported.message.empty()) {
        reason += " (grbl: " + reported.message + ")";
      }
      return reason +
             ". Clear the cause, then home the machine ($H) or unlock it ($X); Orvane never "
             "unlocks grbl by itself.";
    }
    case GrblState::kCheck:
      return "grbl is in check mode ($C), in which nothing moves: send $C to leave it.";
    case GrblState::kDoor:
      return "grbl reports the safety door open (Door): close it and resume with cycle start.";
    case GrblState::kHold:
      return "grbl is in a feed hold (Hold): resume it with cycle start, or reset it.";
    case GrblState::kSleep:
      return "grbl is asleep ($SLP): reset it.";
    default:
      return "grbl is busy (" + std::string(GrblStateName(state)) + "): wait until it is Idle.";
  }
}

std::string SystemNumber(int system) {
  std::string text = "P";
  AppendInteger(text, system + 1);
  return text;
}

StepResult Unlock(GrblSession& session, std::vector<std::string>& said) {
  const GrblReported& reported = session.reported();
  if (!reported.status || reported.status->state != GrblState::kAlarm) {
    said.push_back("grbl was not locked: $X was not sent.");
    return std::nullopt;
  }
  std::string why = "grbl was locked in Alarm";
  if (reported.alarm) {
    why += " by " + GrblAlarmText(*reported.alarm);
  } else if (!reported.message.empty()) {
    why += " since its start (grbl: " + reported.message + ")";
  }
  if (StepResult failed = SendChecked(session, "$X")) return failed;
  said.push_back(why + "; unlocked ($X) as asked.");
  return std::nullopt;
}

StepResult Home(GrblSession& session, std::vector<std::string>& said, bool& moved) {
  const auto homing = session.reported().settings.find(std::string(kHomingEnabled));
  if (homing == session.reported().settings.end() || homing->second != "1") {
    return Refused(
        "Homing is off on this machine ($22=" +
        (homing == session.reported().settings.end() ? std::string("?") : homing->second) +
        "): set the work zero instead (X and Y where the tool stands, Z by touching "
        "off).");
  }
  moved = true;
  if (StepResult failed = SendChecked(session, "$H")) return failed;
  session.zero().homed = true;
  said.push_back("Homed ($H).");
  return std::nullopt;
}

StepResult TouchOff(GrblSession& session, const JobSettings& job, LengthUnits units,
                    const ZeroSteps& steps, std::vector<std::string>& said, bool& moved) {
  const GrblReported& reported = session.reported();
  if (ProbeTriggered(reported)) {
    return Refused(
        "The probe input is triggered (Pn:P) before touching off: the probe touches the work "
        "already, or its input is wired or set ($6) the wrong way. Jog the probe clear of the "
        "work first.");
  }
  const double approach = ApproachHeight(job);
  if (!(approach > steps.plate)) {
    return Refused("The approach height " + Number(approach) +
                   " is not above the plate's thickness " + Number(steps.plate) +
                   ": the probe would not leave the plate before the first point.");
  }
  const std::string system = SystemNumber(ActiveSystem(reported));
  if (StepResult failed = SendChecked(session, Line(ModalStateLine(units)))) return failed;
  std::string probe = "G91 G38.2 ";
  AppendProbeNumber(probe, 'Z', -job.probeDepth);
  probe += ' ';
  AppendProbeNumber(probe, 'F', job.probeFeed);
  moved = true;
  const Answer probed = session.Send(probe);
  if (probed.kind == AnswerKind::kAlarm &&
      (probed.code == kAlarmProbeMissed || probed.code == kAlarmProbeTouching)) {
    return StepFailure{true, false,
                       "Touching off failed: " + GrblAlarmText(probed.code) +
                           " (the probe moves down by at most Probe Depth, " +
                           Number(job.probeDepth) + ", from where it stands)."};
  }
  if (probed.kind != AnswerKind::kOk) return FaultOf(probed, "the answer to " + Quoted(probe));
  const auto result = std::find_if(probed.lines.begin(), probed.lines.end(), [](const GrblLine& l) {
    return l.kind == GrblLineKind::kProbe;
  });
  if (result == probed.lines.end() || !result->touched) {
    return StepFailure{true, false,
                       "Touching off failed: grbl answered " + Quoted(probe) +
                           " without a probe result that touched."};
  }
  const double tripZ = ReportedPoint(result->values).z;
  if (StepResult failed = SendChecked(session, "G90")) return failed;
  if (StepResult failed = ReadStatusChecked(session, "the position after touching off")) {
    return failed;
  }
  const std::optional<Point3> stoppedAt = MachinePosition(session.reported());
  if (!stoppedAt) {
    return StepFailure{true, false, "grbl's status report gives no position after touching off."};
  }
  // grbl stops a little below the trip point: the zero is set from the trip point, so
  // that the plate's top (or the work) reads the plate's thickness where the probe tripped.
  const double toProgram = ToProgram(ReportsInches(reported), units);
  const double here = steps.plate + (stoppedAt->z - tripZ) * toProgram;
  std::string setZ = "G10 L20 " + system + " ";
  AppendProbeNumber(setZ, 'Z', here);
  if (StepResult failed = SendChecked(session, setZ)) return failed;
  session.zero().zSet = true;
  session.zero().touchedOff = true;
  std::string retract = "G0 ";
  AppendProbeNumber(retract, 'Z', approach);
  if (StepResult failed = SendChecked(session, retract)) return failed;
  std::string text = "Z zero touched off: the probe tripped at machine Z " +
                     FormatFixed(tripZ, ReportsInches(reported) ? 4 : 3);
  text += steps.plate != 0 ? ", Z 0 set the plate's thickness " + Number(steps.plate) + " below it"
                           : ", Z 0 set there";
  text += " (" + setZ + "), then up to Z " + Number(approach) + ".";
  said.push_back(text);
  return std::nullopt;
}

}  // namespace

double ReportRounding(bool reportsInches) {
  return reportsInches ? grbl::kReportedInchRounding : grbl::kReportedMillimetreRounding;
}

StepFailure FaultOf(const Answer& answer, const std::string& doing) {
  StepFailure failure{true, answer.kind == AnswerKind::kLost, {}};
  switch (answer.kind) {
    case AnswerKind::kOk:
      failure.reason = "grbl answered " + doing + " with ok where it should not have.";
      break;
    case AnswerKind::kError:
      failure.reason =
          "grbl refused the line: " + GrblErrorText(answer.code) + ", waiting for " + doing + ".";
      break;
    case AnswerKind::kAlarm:
      failure.reason = "grbl raised " + GrblAlarmText(answer.code) + ", waiting for " + doing;
      // Reset while it moved: it restarts next, and the zero goes with it.
      failure.reason += answer.code == kAlarmResetInMotion
                            ? ": grbl was reset, and the work zero is not known any more."
                            : ".";
      break;
    case AnswerKind::kReset:
      failure.reason = "grbl restarted (" + Quoted(answer.text) + ") while Orvane waited for " +
                       doing + ": the work zero is not known any more.";
      break;
    case AnswerKind::kLost:
      failure.reason =
          "The link to grbl was lost while Orvane waited for " + doing + ": " + answer.text + ".";
      break;
    case AnswerKind::kSilent:
      failure.reason =
          "grbl stopped answering while Orvane waited for " + doing + ": " + answer.text + ".";
      break;
    case AnswerKind::kGarbage:
      failure.reason = "Garbage on the line while Orvane waited for " + doing + ": " +
                       Quoted(Shown(answer.text)) +
                       " is nothing grbl sends (noise on the cable, another program on the "
                       "port, or a baud rate other than grbl's).";
      break;
    case AnswerKind::kOffsetChanged:
      failure.reason = "The work offset changed while Orvane waited for " + doing +
                       ": the status report " + Quoted(answer.text) +
                       " gives another WCO than the run measures from (the zero was set, or "
                       "G92 or G10 sent, from elsewhere).";
      break;
    case AnswerKind::kStopRequested:
      failure.reason = "Cancelled while Orvane waited for " + doing + ".";
      break;
  }
  return failure;
}

StepResult StartConnection(GrblSession& session) {
  const Answer started = session.Start();
  if (started.kind != AnswerKind::kOk) return FaultOf(started, "grbl's start-up banner");
  const std::string& banner = started.text;
  if (banner.rfind("Grbl 1.1", 0) != 0 && banner.rfind("GrblHAL 1.1", 0) != 0) {
    return Refused("The controller is not grbl 1.1: it started with " + Quoted(banner) +
                   ", and Orvane speaks grbl 1.1's protocol only.");
  }
  for (const char* command : {"$$", "$G", "$#"}) {
    if (StepResult failed = SendChecked(session, command)) return failed;
  }
  return ReadStatusChecked(session, "grbl's first status report");
}

StepResult MakeZeroKnown(GrblSession& session, const JobSettings& job, LengthUnits units,
                         const ZeroSteps& steps, std::vector<std::string>& said, bool& moved) {
  if (steps.unlock) {
    if (StepResult failed = Unlock(session, said)) return failed;
  }
  if (steps.home) {
    if (StepResult failed = Home(session, said, moved)) return failed;
  }
  if (!steps.setZero && !steps.touchOff) return std::nullopt;
  if (StepResult failed = ReadStatusChecked(session, "a status report")) return failed;
  if (std::string reason = NotIdleReason(session.reported()); !reason.empty()) {
    return Refused("The work zero cannot be set: " + reason);
  }
  if (steps.setZero) {
    const bool withZ = !steps.touchOff && !steps.keepZ;
    std::string line = "G10 L20 " + SystemNumber(ActiveSystem(session.reported())) + " X0 Y0";
    if (withZ) line += " Z0";
    if (StepResult failed = SendChecked(session, line)) return failed;
    session.zero().xySet = true;
    if (withZ) session.zero().zSet = true;
    said.push_back(std::string(withZ ? "X, Y and Z" : "X and Y") +
                   " zero set where the tool stands (" + line + ").");
  }
  if (steps.touchOff) return TouchOff(session, job, units, steps, said, moved);
  return std::nullopt;
}

StepResult CheckSeekForMachine(const GrblSession& session, const JobSettings& job,
                               LengthUnits units) {
  // The seek's overtravel and the latch judged at this machine's Z acceleration, which a
  // program file can only assume.
  const GrblReported& reported = session.reported();
  const auto acceleration = reported.settings.find(std::string(kZAcceleration));
  const bool accelerationKnown = acceleration != reported.settings.end() &&
                                 DecimalNumberLength(acceleration->second) > 0 &&
                                 ParseDecimal(acceleration->second) > 0;
  const double zAcceleration =
      accelerationKnown ? ParseDecimal(acceleration->second) : kAssumedZAcceleration;
  if (std::string reason =
          SeekTouchProblem(job, units, zAcceleration,
                           accelerationKnown ? "grbl's $122" : "assumed: grbl did not report $122");
      !reason.empty()) {
    return Refused("Nothing was probed: " + reason);
  }
  return std::nullopt;
}

StepResult CheckBeforeProbing(GrblSession& session, const JobSettings& job, LengthUnits units,
                              ProbingFrame& frame, std::vector<std::string>& notes) {
  // The program's own modal state first, so that "$G" reports the units it runs in; then
  // a dwell, answered once every move before it has ended (grbl takes "$" commands only
  // when Idle).
  if (StepResult failed = SendChecked(session, Line(ModalStateLine(units)))) return failed;
  for (const char* command : {"G4 P0", "$G", "$#"}) {
    if (StepResult failed = SendChecked(session, command)) return failed;
  }
  if (StepResult failed = ReadStatusChecked(session, "a status report")) return failed;
  const GrblReported& reported = session.reported();
  if (std::string reason = NotIdleReason(reported); !reason.empty()) {
    return Refused("Nothing was probed: " + reason);
  }
  if (ProbeTriggered(reported)) {
    return Refused(
        "Nothing was probed: the probe input is triggered (Pn:P) before the first probing "
        "move. The probe touches the work already, or its input is wired or set ($6) the wrong "
        "way: jog it clear, or see to the wiring.");
  }
  const ZeroKnowledge& zero = session.zero();
  if (!zero.Known()) {
    return Refused(
        "Nothing was probed: the work zero is not known in this connection. grbl started "
        "again as the port opened (its banner), which clears G92 and the tool offset, and a "
        "machine that was not homed counts its position from wherever it stood then. Home the "
        "machine (homing on, $22=1), or set the work zero: X and Y where the tool stands, and "
        "Z there or by touching off.");
  }
  frame.zeroBy = zero.homed        ? "homed"
                 : zero.touchedOff ? "X and Y set where the tool stood, Z touched off"
                                   : "X, Y and Z set where the tool stood";

  const int system = ActiveSystem(reported);
  frame.workSystem = grbl::WorkSystemName(system);
  const auto offset = reported.offsets.find(frame.workSystem);
  if (offset == reported.offsets.end()) {
    return StepFailure{true, false, "grbl did not report " + frame.workSystem + "'s offset ($#)."};
  }
  const auto g92 = reported.offsets.find("G92");
  const Point3 shift = g92 != reported.offsets.end() ? g92->second : Point3{};
  frame.workOffset = {offset->second.x + shift.x, offset->second.y + shift.y,
                      offset->second.z + shift.z + reported.toolOffset.value_or(0.0)};
  frame.reportsInches = ReportsInches(reported);
  frame.toProgram = ToProgram(frame.reportsInches, units);
  const int decimals = frame.reportsInches ? 4 : 3;
  const double rounding = ReportRounding(frame.reportsInches);
  if (const std::optional<Point3>& wco = reported.status->workOffset) {
    if (std::abs(wco->x - frame.workOffset.x) > rounding ||
        std::abs(wco->y - frame.workOffset.y) > rounding ||
        std::abs(wco->z - frame.workOffset.z) > rounding) {
      return Refused("Nothing was probed: grbl's status report gives the work offset WCO " +
                     PointText(*wco, decimals) + ", but $# gives " +
                     PointText(frame.workOffset, decimals) + " (" + frame.workSystem +
                     " with G92 and the tool offset).");
    }
  }
  if (frame.reportsInches != (units == LengthUnits::kInches)) {
    notes.push_back(std::string("grbl reports positions in ") +
                    (frame.reportsInches ? "inches ($13=1)" : "mm ($13=0)") +
                    "; they are converted to the program's " + std::string(UnitsName(units)) + ".");
  }

  if (!zero.homed) {
    notes.push_back(
        "The machine was not homed in this connection: the probing moves were not checked "
        "against its travel.");
    return std::nullopt;
  }
  // After homing grbl's machine space runs from 0 down to minus the travel on each axis
  // ($130..$132, in mm whatever $13 says).
  const double fromProgram = 1.0 / frame.toProgram;
  const double toMillimetres = frame.reportsInches ? kMillimetresPerInch : 1.0;
  const std::array<std::pair<double, double>, 3> reach = {{
      {std::min(job.xStart - job.xOffset, job.xStart),
       std::max(job.xEnd - job.xOffset, job.xStart)},
      {std::min(job.yStart - job.yOffset, job.yStart),
       std::max(job.yEnd - job.yOffset, job.yStart)},
      {ProbeLimitHeight(job), ApproachHeight(job)},
  }};
  const double offsets[3] = {frame.workOffset.x, frame.workOffset.y, frame.workOffset.z};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const auto setting = reported.settings.find(std::string(kMaxTravel[axis]));
    if (setting == reported.settings.end()) continue;
    const double travel = ParseDecimal(setting->second);
    for (const double work : {reach[axis].first, reach[axis].second}) {
      const double machine = (work * fromProgram + offsets[axis]) * toMillimetres;
      if (machine <= grbl::kReportedMillimetreRounding &&
          machine >= -travel - grbl::kReportedMillimetreRounding) {
        continue;
      }
      const char letter = "XYZ"[axis];
      return Refused(std::string("Nothing was probed: the probing moves reach ") + letter + " " +
                     Number(work) + " (work), machine " + letter + " " + FormatFixed(machine, 3) +
                     " mm, outside the machine's travel after homing (0 to -" +
                     FormatFixed(travel, 3) + ", $" + std::string(kMaxTravel[axis]) + ").");
    }
  }
  return std::nullopt;
}

}  // namespace orvane
