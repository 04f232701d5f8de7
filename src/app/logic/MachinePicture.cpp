#include "logic/MachinePicture.h"

#include "probing/GrblCodes.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

std::string PositionText(const Point3& point, int decimals) {
  return "X" + FormatFixed(point.x, decimals) + " Y" + FormatFixed(point.y, decimals) + " Z" +
         FormatFixed(point.z, decimals);
}

}  // namespace

MachinePicture PictureOf(const GrblSession& session) {
  const GrblReported& reported = session.reported();
  MachinePicture picture;
  picture.status = reported.status;
  picture.workOffset = reported.statusWorkOffset;
  picture.zero = session.zero();
  const auto setting = [&reported](const char* name) {
    const auto found = reported.settings.find(name);
    return found != reported.settings.end() && found->second == "1";
  };
  picture.homingOn = setting("22");
  picture.reportsInches = setting("13");
  picture.alarm = reported.alarm;
  picture.message = reported.message;
  return picture;
}

bool InAlarm(const MachinePicture& picture) {
  return picture.status && picture.status->state == GrblState::kAlarm;
}

std::string StateLineText(const MachinePicture& picture) {
  if (!picture.status) return "No status report from grbl yet";
  const GrblStatusReport& status = *picture.status;
  // grbl reports three decimals in mm and four in inches.
  const int decimals = picture.reportsInches ? 4 : 3;
  std::string text(GrblStateName(status.state));
  if (status.subState >= 0) {
    text += ':';
    AppendInteger(text, status.subState);
  }
  // grbl sends the machine position or the work position ($10), and the offset between
  // them only now and then: the other follows from the last offset.
  std::optional<Point3> machine = status.machinePosition;
  std::optional<Point3> work = status.workPosition;
  if (picture.workOffset) {
    const Point3& offset = *picture.workOffset;
    if (machine && !work)
      work = Point3{machine->x - offset.x, machine->y - offset.y, machine->z - offset.z};
    if (work && !machine)
      machine = Point3{work->x + offset.x, work->y + offset.y, work->z + offset.z};
  }
  if (machine) text += "   MPos " + PositionText(*machine, decimals);
  if (work) text += "   WPos " + PositionText(*work, decimals);
  text += status.pins.find('P') != std::string::npos ? "   Probe: triggered" : "   Probe: clear";
  text += picture.reportsInches ? "   (in)" : "   (mm)";
  return text;
}

std::string ZeroText(const ZeroKnowledge& zero) {
  if (zero.homed) return "Work zero known: the machine was homed in this connection.";
  if (zero.xySet && zero.zSet) {
    return zero.touchedOff ? "Work zero known: X and Y set where the tool stood, Z touched off."
                           : "Work zero known: X, Y and Z set where the tool stood.";
  }
  if (zero.xySet) return "Work zero: X and Y set; Z not yet (touch off).";
  if (zero.zSet) return "Work zero: Z touched off; X and Y not yet (set zero).";
  return "Work zero not known in this connection: home, or set zero (X, Y) and touch off (Z).";
}

std::string LockedReason(const MachinePicture& picture) {
  if (picture.alarm) return "grbl is locked in Alarm by " + GrblAlarmText(*picture.alarm) + ".";
  if (!picture.message.empty()) {
    return "grbl is locked in Alarm since its start (grbl: " + picture.message + ")" +
           (picture.homingOn ? ": homing is on, and grbl waits to be homed." : ".");
  }
  return "grbl is locked in Alarm and did not say why.";
}

}  // namespace orvane::app
