// The safe start of a probing run with grbl. Every connection begins with grbl's banner,
// after which the work zero is not known to be where the operator set it (a reset clears
// G92 and the tool offset; on a machine without homing the machine position restarts at
// 0 wherever the carriage stands, so a stored G54 points elsewhere). So nothing moves
// until, in this connection, the machine was homed or the operator set the work zero;
// and before the first probing move the state, the probe input, the work offset and the
// settings that matter are read and checked against the job.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/LengthUnits.h"
#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "machine/GrblSession.h"

namespace orvane {

// The operator's steps towards a known work zero, taken in this order.
struct ZeroSteps {
  bool unlock = false;    // $X, when grbl is in Alarm (only ever on the operator's request)
  bool home = false;      // $H (homing on: $22=1)
  bool setZero = false;   // X, Y and, without touchOff or keepZ, Z zero at the current position
  bool keepZ = false;     // setZero leaves Z alone: a touch-off of its own sets it
  bool touchOff = false;  // Z zero by a probe move down from the current position
  double plate = 0.0;     // the thickness of the plate touched off on, in the program's units
};

// Why a step did not go through.
struct StepFailure {
  // grbl or the link failed (or the operator cancelled): grbl must be stopped safely.
  // Otherwise a check refused, before this step moved anything.
  bool fault = false;
  bool linkLost = false;  // a fault: the link went away, so nothing can be sent any more
  std::string reason;     // for the operator: what failed, grbl's words, the line sent
};
using StepResult = std::optional<StepFailure>;  // nullopt: done

// What a failed wait means, said for the operator; `doing` says what was waited for
// ("the answer to G0 Z3.0000").
StepFailure FaultOf(const Answer& answer, const std::string& doing);

// The connection's first step: grbl's banner (grbl 1.1 only), then "$$", "$G" and "$#"
// and a status report.
StepResult StartConnection(GrblSession& session);

// The steps the operator asked for, each said in `said` once done; `moved` becomes true
// once one of them moved the machine.
StepResult MakeZeroKnown(GrblSession& session, const JobSettings& job, LengthUnits units,
                         const ZeroSteps& steps, std::vector<std::string>& said, bool& moved);

// The job's fast seek and latch (probing/SeekTouch.h) judged at this machine's Z
// acceleration ($122, which StartConnection read), where a program file can only assume
// one: refused, before anything moves, when the seek would run on too far past the touch
// or the latch leave the slow touch too little room.
StepResult CheckSeekForMachine(const GrblSession& session, const JobSettings& job,
                               LengthUnits units);

// What the run measures with, read just before it.
struct ProbingFrame {
  Point3 workOffset;           // the active work system's, G92's and the tool offset, as reported
  std::string workSystem;      // "G54"
  bool reportsInches = false;  // $13=1
  double toProgram = 1.0;      // a reported length times this is in the program's units
  std::string zeroBy;          // how the zero came to be known in this connection
};

// The checks before the first probing move: the program's modal state sent, "$G" and
// "$#" read again and a status report asked for; then grbl must be Idle, the probe input
// clear, the work zero known in this connection, the status report's WCO the offset "$#"
// gave, and, where homing gave the machine its limits, every probing move inside the
// travel ($130..$132). On success `frame` holds what the run measures with; `notes`
// receives what the operator should know (units converted, travel not checked).
StepResult CheckBeforeProbing(GrblSession& session, const JobSettings& job, LengthUnits units,
                              ProbingFrame& frame, std::vector<std::string>& notes);

// Reported lengths agree within grbl's rounding of them: three decimals in mm, four in inches.
double ReportRounding(bool reportsInches);

}  // namespace orvane
