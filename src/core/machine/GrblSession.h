// One connection to grbl 1.1, from its start-up banner on: each line sent only after the
// previous one's "ok" (grbl answers a probe move only when it has ended, and lines it had
// buffered would still run after an error), the status polled with "?" meanwhile, and
// silence judged by those reports rather than by how long an "ok" takes (a slow probe
// keeps grbl from answering for tens of seconds). What grbl reports on the way (settings,
// offsets, the modal state, status reports, alarms) is kept as the connection's picture
// of the machine, and whether the work zero is known in this connection.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"
#include "link/ByteLink.h"
#include "machine/GrblConnection.h"
#include "machine/Transcript.h"
#include "probing/GrblLine.h"

namespace orvane {

// How long the session waits, and how often it asks.
struct GrblTimings {
  std::chrono::milliseconds statusEvery{200};    // "?" while waiting for an answer
  std::chrono::milliseconds silenceLimit{5000};  // no status report for this long: no answer
  std::chrono::milliseconds writeLimit{2000};    // for the port to take a line
  // After the port opened, for the banner of a board that resets then (an Arduino's
  // boot loader takes over a second); without one a soft reset asks for it.
  std::chrono::milliseconds bannerWait{2500};
  std::chrono::milliseconds resetWait{5000};  // for the banner after a soft reset
  std::chrono::milliseconds holdWait{3000};   // for a feed hold to bring the motion to rest
};

// What the session tells and asks while it waits. Called on the thread that drives the
// session; StopRequested may be set from another (a dialog's Cancel), so an
// implementation answers it from an atomic flag.
class SessionWatcher {
 public:
  virtual ~SessionWatcher() = default;
  // True stops the wait at once (the caller then stops grbl safely).
  virtual bool StopRequested() { return false; }
  virtual void StatusRead(const GrblStatusReport& /*status*/) {}
};

// What ended a wait for grbl's answer.
enum class AnswerKind {
  kOk,
  kError,          // "error:N": `code`
  kAlarm,          // "ALARM:N": `code`
  kReset,          // the banner came: grbl restarted; `text` the banner
  kLost,           // the link went away; `text` why
  kSilent,         // no status report within the silence limit; `text` how long
  kGarbage,        // a line grbl never sends; `text` the line as it came
  kOffsetChanged,  // a status report's WCO is not the work offset the run took; `text` it
  kStopRequested,  // the watcher asked to stop
};

struct Answer {
  AnswerKind kind = AnswerKind::kOk;
  int code = 0;
  std::string text;
  std::vector<GrblLine> lines;  // what grbl sent before the answer, status reports apart
};

// What grbl reported in this connection, each kept as last reported.
struct GrblReported {
  std::string banner;                           // "Grbl 1.1h ['$' for help]"
  std::map<std::string, std::string> settings;  // "$$": "13" -> "0"
  std::map<std::string, Point3> offsets;        // "$#": "G54" .. "G59", "G92", "G28", "G30"
  std::optional<double> toolOffset;             // "$#": "[TLO:...]"
  std::string modalState;                       // "$G": "G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0"
  std::optional<GrblStatusReport> status;       // the last status report
  std::optional<Point3> statusWorkOffset;       // the last WCO (grbl sends it now and then)
  std::optional<int> alarm;                     // the last "ALARM:N"
  std::string message;                          // the last "[MSG:...]"
};

// How the work zero came to be known in this connection; all false after any banner.
struct ZeroKnowledge {
  bool homed = false;       // $H succeeded: the machine position is the machine's own
  bool xySet = false;       // X and Y zero set at a position the operator chose
  bool zSet = false;        // Z zero set there, or touched off
  bool touchedOff = false;  // Z zero set by touching off
  bool Known() const { return homed || (xySet && zSet); }
};

class GrblSession {
 public:
  GrblSession(ByteLink& link, const GrblTimings& timings, Transcript* transcript)
      : connection_(link, transcript), timings_(timings), transcript_(transcript) {}

  void SetWatcher(SessionWatcher* watcher) { watcher_ = watcher; }
  SessionWatcher* watcher() const { return watcher_; }
  // A connection kept open between runs (the dialog's) writes each run's console to a
  // log of that run's own.
  void SetTranscript(Transcript* transcript) {
    transcript_ = transcript;
    connection_.SetTranscript(transcript);
  }

  // Waits for grbl's start-up banner, asking for it with a soft reset when the port's
  // opening did not bring one. kOk with the banner in `text`; kSilent when none came.
  Answer Start();

  // Sends `line` and waits for its "ok" or "error:N", polling the status.
  Answer Send(std::string_view line);
  // A status report asked for now; kOk once it came (then reported().status).
  Answer ReadStatus();
  // Waits, polling the status, until a report satisfies `done` or `timeout` passes
  // (then kSilent). Alarms and messages are read on the way; a banner ends the wait.
  Answer WaitForStatus(const std::function<bool(const GrblStatusReport&)>& done,
                       std::chrono::milliseconds timeout);
  // Waits for a banner, ignoring what comes before it (after a soft reset); kSilent when
  // none came within `timeout`.
  Answer WaitForBanner(std::chrono::milliseconds timeout);

  // Sends a realtime command; false when the link is lost.
  bool SendRealtime(char command);

  // From now on a status report whose WCO differs from `offset` (in grbl's report units)
  // by more than `tolerance` ends a wait with kOffsetChanged.
  void WatchWorkOffset(const Point3& offset, double tolerance);

  const GrblReported& reported() const { return reported_; }
  ZeroKnowledge& zero() { return zero_; }
  const ZeroKnowledge& zero() const { return zero_; }
  const GrblTimings& timings() const { return timings_; }
  Transcript* transcript() const { return transcript_; }

 private:
  // Reads lines until `ends` gives the answer a line ends the wait with. With `poll`,
  // asks for the status every statusEvery and ends with kSilent when the reports stop;
  // with a `limit` above 0, ends with kSilent once that has passed.
  using Ending = std::function<std::optional<Answer>(const GrblLine&)>;
  Answer Wait(const Ending& ends, bool poll, std::chrono::milliseconds limit);
  void Take(const GrblLine& line);
  bool OffsetMoved(const Point3& reported) const;

  GrblConnection connection_;
  GrblTimings timings_;
  Transcript* transcript_;
  SessionWatcher* watcher_ = nullptr;
  GrblReported reported_;
  ZeroKnowledge zero_;
  std::chrono::steady_clock::time_point nextPoll_{};  // the next "?" while waiting
  std::optional<std::chrono::steady_clock::time_point>
      unansweredSince_;  // the first "?" not answered
  std::optional<Point3> watchedOffset_;
  double offsetTolerance_ = 0.0;
};

}  // namespace orvane
