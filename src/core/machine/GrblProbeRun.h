// The probing run with grbl, from the connection's start to the last point: the safe
// start (MachineStart), the job's grbl G38.2 program streamed a line at a time, the
// recorded (last) "[PRB:...:1]" of each point turned into the point of the grid it answers
// (its machine position less the work offset read before the run, in the program's units)
// and checked, the first point's touch again at the end kept apart, and any
// fault, cancel or surprise stopped safely (SafeStop) with what it measured kept. A run
// that stopped resumes from the first point it had not measured, probing the last good
// one again first: it must read what it read before, or the work zero moved.
//
// The run is one blocking call that talks to the link on the caller's thread: a dialog
// runs it on a thread of its own and hears of it, and cancels it, through the observer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "link/ByteLink.h"
#include "machine/GrblSession.h"
#include "machine/MachineStart.h"
#include "machine/ProbeRunRecord.h"
#include "machine/Transcript.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeWalk.h"

namespace orvane {

struct ProbeRunRequest {
  JobSettings job;  // its probing sizes in the program's units (job/ProbingSizes.h)
  std::shared_ptr<const ProbeWalk> walk;  // the job's grid
  G38ProbeSetup setup;                    // the units the program is written in, and why
  ZeroSteps steps;                        // what makes the work zero known in this connection
  // The points a stopped run measured, in the walk's order: the run resumes after them.
  // nullopt for a whole run.
  std::optional<std::vector<Point3>> measured;
  std::string port;  // for the record
  int baud = 0;
};

// A point measured, as the run tells of it.
struct MeasuredPoint {
  std::int64_t index = 0;  // in the walk, from 0
  std::int64_t count = 0;  // the walk's points
  WalkPoint walk;          // the grid point, as the program commands it
  Point3 point;            // where the probe tripped, in work coordinates and program units
  std::optional<std::chrono::seconds> left;  // the time the rest will take, at this pace
};

// What the run tells while it runs, on the run's thread, and how it is cancelled.
class ProbeRunObserver : public SessionWatcher {
 public:
  // A step done or a finding, a sentence for the screen.
  virtual void Said(std::string_view /*text*/) {}
  virtual void PointMeasured(const MeasuredPoint& /*point*/) {}
};

enum class ProbeRunEnd {
  kComplete,  // every point measured
  kRefused,   // a check refused: the run moved nothing after the steps asked for
  kStopped,   // a fault, a probe that failed, a cancel: grbl was stopped safely
};

struct ProbeRunResult {
  ProbeRunEnd end = ProbeRunEnd::kRefused;
  // The points measured, in the walk's order: a resumed run's first ones included.
  std::vector<Point3> points;
  // The first point probed again at the end of the program (kComplete), apart from the
  // points: with points[0] it tells whether the probe repeated while the grid was probed.
  std::optional<Point3> repeat;
  std::string reason;  // kRefused, kStopped: what stopped it, its point, grbl's words, the line
  std::string stop;    // kStopped: what the stop sent and what grbl then read
  std::optional<GrblState> stateAfterStop;  // kStopped: read back; nullopt when none answered
  bool linkLost = false;                    // kStopped: the link went away; nothing can be sent
  std::string advice;                       // kStopped: what to do before the machine moves again
  std::vector<std::string> notes;           // the steps taken and findings, a sentence each
  ProbeRunRecord record;
};

ProbeRunResult RunGrblProbing(ByteLink& link, const ProbeRunRequest& request,
                              const GrblTimings& timings, Transcript* transcript,
                              ProbeRunObserver* observer);

// The same run over a connection that has started already and stays open afterwards (the
// dialog's, where the operator homed or set the zero before): the connection's start is
// not repeated, and the zero known in it counts. The console goes to the session's
// transcript; the session's watcher is the observer while the run lasts.
ProbeRunResult RunGrblProbingOn(GrblSession& session, const ProbeRunRequest& request,
                                ProbeRunObserver* observer);

}  // namespace orvane
