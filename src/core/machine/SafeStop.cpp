#include "machine/SafeStop.h"

#include <chrono>

#include "probing/GrblCodes.h"

namespace orvane {
namespace {

// While stopping, a cancel has been honoured already: the stop runs to its end, and the
// status reports still reach whoever shows them.
class StopWatcher : public SessionWatcher {
 public:
  explicit StopWatcher(SessionWatcher* shown) : shown_(shown) {}
  void StatusRead(const GrblStatusReport& status) override {
    if (shown_ != nullptr) shown_->StatusRead(status);
  }

 private:
  SessionWatcher* shown_;
};

// No motion left: held (Hold:0), or not moving at all.
bool AtRest(const GrblStatusReport& status) {
  switch (status.state) {
    case GrblState::kHold:
      return status.subState == 0;
    case GrblState::kRun:
    case GrblState::kJog:
    case GrblState::kHome:
      return false;
    case GrblState::kDoor:
      return status.subState == 0 || status.subState == 1;
    default:
      return true;
  }
}

// Waits through noise on the line: a stop goes on whatever grbl says.
Answer WaitPast(const std::function<Answer()>& wait, int attempts) {
  Answer answer = wait();
  while (answer.kind == AnswerKind::kGarbage && --attempts > 0) answer = wait();
  return answer;
}

void NoteAlarms(const Answer& answer, StopReport& report) {
  for (const GrblLine& line : answer.lines) {
    if (line.kind == GrblLineKind::kAlarm) report.alarm = line.code;
  }
}

}  // namespace

StopReport StopSafely(GrblSession& session, bool linkLost) {
  StopReport report;
  const auto lost = [&report]() {
    report.said +=
        " Nothing more could be sent: the link is lost. grbl runs at most the one line it was "
        "sent last, then stops; its state cannot be read.";
    return report;
  };
  if (linkLost) return lost();
  if (session.transcript() != nullptr)
    session.transcript()->Note("stopping: feed hold, soft reset");
  SessionWatcher* watcher = session.watcher();
  StopWatcher stopWatcher(watcher);
  session.SetWatcher(&stopWatcher);
  struct Restore {
    GrblSession& session;
    SessionWatcher* watcher;
    ~Restore() { session.SetWatcher(watcher); }
  } restore{session, watcher};
  const GrblTimings& timings = session.timings();

  if (!session.SendRealtime(kFeedHold)) return lost();
  report.said = "Feed hold sent";
  const Answer held = WaitPast([&] { return session.WaitForStatus(AtRest, timings.holdWait); }, 5);
  NoteAlarms(held, report);
  if (held.kind == AnswerKind::kLost) return lost();
  if (held.kind == AnswerKind::kOk && session.reported().status) {
    report.said += "; grbl came to rest (";
    report.said += GrblStateName(session.reported().status->state);
    report.said += ")";
  } else if (held.kind != AnswerKind::kReset) {
    report.said += "; grbl did not say it came to rest within the wait";
  }

  if (!session.SendRealtime(kSoftReset)) return lost();
  report.said += ". Soft reset sent";
  const Answer restarted = session.WaitForBanner(timings.resetWait);
  NoteAlarms(restarted, report);
  if (restarted.kind == AnswerKind::kLost) return lost();
  if (restarted.kind != AnswerKind::kOk) {
    report.said += "; grbl did not restart (no banner within the wait): its state cannot be read.";
    return report;
  }
  report.said += "; grbl restarted";
  const Answer status = WaitPast([&] { return session.ReadStatus(); }, 5);
  NoteAlarms(status, report);
  if (status.kind == AnswerKind::kLost) return lost();
  if (status.kind != AnswerKind::kOk || !session.reported().status) {
    report.said += " but sent no status report: its state cannot be read.";
    return report;
  }
  report.state = session.reported().status->state;
  // In Alarm, the alarm that put it there: raised during the stop, or earlier in this
  // connection (a probe that failed).
  if (report.state == GrblState::kAlarm && !report.alarm) report.alarm = session.reported().alarm;
  if (report.state != GrblState::kAlarm) report.alarm.reset();
  report.said += " and now reads ";
  report.said += GrblStateName(*report.state);
  if (report.alarm) report.said += " (" + GrblAlarmText(*report.alarm) + ")";
  report.said += ".";
  return report;
}

std::string AfterStopAdvice(const StopReport& report) {
  if (!report.state) {
    return "Before the machine moves again: see to the machine (its reset or stop button, "
           "the power, the cable), then connect again.";
  }
  std::string advice;
  if (*report.state == GrblState::kAlarm) {
    advice =
        "grbl stays in Alarm until it is homed ($H) or unlocked ($X): clear the "
        "cause first, and jog the probe clear of the work. ";
  }
  advice +=
      "The reset cleared G92 and the tool offset, and a machine that was not homed may have "
      "lost its position: set the work zero again (home, or set zero and touch off where it "
      "was set before), then resume.";
  return advice;
}

}  // namespace orvane
