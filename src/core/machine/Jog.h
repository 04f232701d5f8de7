// Jogging: the operator moves the machine by a step along one axis, to bring the tool
// over the work's origin or the probe near the work. grbl 1.1's jog command ($J=) runs
// only when grbl is Idle or jogging already, never from Alarm, and never changes the
// program's modal state; each step is said in its own units and as a relative move, so
// that it means the same whatever the work zero is.
#pragma once

#include <string>

#include "geom/LengthUnits.h"
#include "machine/GrblSession.h"
#include "machine/MachineStart.h"

namespace orvane {

struct JogStep {
  char axis = 'X';        // 'X', 'Y' or 'Z'
  double distance = 0.0;  // signed, in `units`
  double feed = 0.0;      // per minute, in `units`
  LengthUnits units = LengthUnits::kMillimetres;
};

// "$J=G91 G21 X1.0000 F500.0000".
std::string JogLine(const JogStep& step);

// Sends the jog. A step grbl refuses (error:N) moved nothing: it fails as a refusal with
// grbl's reason. A step that is not a move (another axis, a feed not above 0) is refused
// before anything is sent.
StepResult Jog(GrblSession& session, const JogStep& step);

}  // namespace orvane
