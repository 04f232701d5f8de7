// What the Probe panel shows of the machine: a copy of what grbl last reported in the
// connection, taken on the machine's thread and handed to the dialog's, and the words the
// panel shows it in (the state line, the work zero, why grbl is locked).
#pragma once

#include <optional>
#include <string>

#include "geom/Point3.h"
#include "machine/GrblSession.h"
#include "probing/GrblLine.h"

namespace orvane::app {

struct MachinePicture {
  std::optional<GrblStatusReport> status;  // the last status report
  std::optional<Point3> workOffset;        // the last WCO (grbl sends it now and then)
  ZeroKnowledge zero;                      // how the work zero is known in this connection
  bool homingOn = false;                   // $22=1
  bool reportsInches = false;              // $13=1
  std::optional<int> alarm;                // the last ALARM:N
  std::string message;                     // the last [MSG:...]
};

// Copied from `session`, on the thread that drives it.
MachinePicture PictureOf(const GrblSession& session);

bool InAlarm(const MachinePicture& picture);

// "Idle   MPos X10.000 Y20.000 Z-1.216   WPos X0.000 Y0.000 Z0.000   Probe: clear   (mm)",
// in the units and to the decimals grbl reports in.
std::string StateLineText(const MachinePicture& picture);

// How the work zero is known in this connection, and what is still to do.
std::string ZeroText(const ZeroKnowledge& zero);

// Why grbl is locked in Alarm: the alarm it raised, or the message it started with.
std::string LockedReason(const MachinePicture& picture);

}  // namespace orvane::app
