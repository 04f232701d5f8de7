#include "machine/GrblProbeRun.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "machine/SafeStop.h"
#include "probing/GrblCodes.h"
#include "probing/GrblProbeProgram.h"
#include "surface/SuspectPoints.h"
#include "text/Number.h"
#include "text/UtcTime.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

std::string Number(double value) { return FormatFixed(value, kShownDecimals); }

// "probe 5 of 16 (column 2, row 4, at X8.5000 Y37.0000)"
std::string PointName(const WalkPoint& point, std::int64_t index, std::int64_t count) {
  std::string name = "probe ";
  AppendInteger(name, index + 1);
  name += " of ";
  AppendInteger(name, count);
  name += " (column ";
  AppendInteger(name, point.column + 1);
  name += ", row ";
  AppendInteger(name, point.row + 1);
  name += ", at X" + Number(point.x) + " Y" + Number(point.y) + ")";
  return name;
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

class Run {
 public:
  // With `start`, the run begins with the connection's start; without, `session` has
  // started already (a connection kept open between runs).
  Run(GrblSession& session, const ProbeRunRequest& request, ProbeRunObserver* observer, bool start)
      : request_(request),
        job_(request.job),
        session_(session),
        transcript_(session.transcript()),
        observer_(observer),
        walk_(*request.walk),
        start_(start),
        watcherBefore_(session.watcher()) {
    session_.SetWatcher(observer);
  }
  ~Run() { session_.SetWatcher(watcherBefore_); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  ProbeRunResult Go();

 private:
  ProbeRunResult Fail(const StepFailure& failure);
  void Say(std::string text) {
    if (observer_ != nullptr) observer_->Said(text);
    result_.notes.push_back(std::move(text));
  }
  // What a probe move of the program touches: the point of the walk, whether its result
  // is the one recorded (the last touch at the point), whether it is the first point
  // probed again at the end.
  struct Touch {
    std::int64_t index = 0;
    bool recorded = true;
    bool repeat = false;
  };
  // Streams `program`, whose probe moves measure the walk from `first` on, then its first
  // point again.
  std::optional<StepFailure> Stream(const std::string& program, std::int64_t first);
  std::optional<StepFailure> TakeProbe(const Answer& answer, const std::string& line,
                                       const Touch& touch, std::int64_t first);
  void FillRecord();

  const ProbeRunRequest& request_;
  const JobSettings& job_;
  GrblSession& session_;
  Transcript* transcript_;
  ProbeRunObserver* observer_;
  const ProbeWalk& walk_;
  bool start_;
  SessionWatcher* watcherBefore_;
  ProbingFrame frame_;
  ProbeRunResult result_;
  std::optional<Clock::time_point> firstProbe_;
  std::int64_t measuredHere_ = 0;  // points this run measured (not the resumed run's)
};

void Run::FillRecord() {
  ProbeRunRecord& record = result_.record;
  record.units = request_.setup.units;
  record.xStart = job_.xStart;
  record.yStart = job_.yStart;
  record.xEnd = job_.xEnd;
  record.yEnd = job_.yEnd;
  record.xPoints = job_.xPoints;
  record.yPoints = job_.yPoints;
  record.xOffset = job_.xOffset;
  record.yOffset = job_.yOffset;
  record.port = request_.port;
  record.baud = request_.baud;
}

ProbeRunResult Run::Fail(const StepFailure& failure) {
  result_.reason = Capitalised(failure.reason);
  if (!failure.fault) {
    result_.end = ProbeRunEnd::kRefused;
    return std::move(result_);
  }
  result_.end = ProbeRunEnd::kStopped;
  result_.linkLost = failure.linkLost;
  const StopReport stopped = StopSafely(session_, failure.linkLost);
  result_.stop = stopped.said;
  result_.stateAfterStop = stopped.state;
  result_.advice = AfterStopAdvice(stopped);
  return std::move(result_);
}

std::optional<StepFailure> Run::TakeProbe(const Answer& answer, const std::string& line,
                                          const Touch& touch, std::int64_t first) {
  const std::int64_t index = touch.index;
  const auto count = static_cast<std::int64_t>(walk_.Walk().size());
  const WalkPoint walked = walk_.Point(index);
  std::string name = PointName(walked, index, count);
  if (touch.repeat) name = "the first point probed again" + name.substr(name.find(" ("));
  // The seek's result is not kept, but a seek that failed stops the run as a touch would.
  const std::string which = touch.recorded ? std::string() : ", at its fast seek";
  if (answer.kind == AnswerKind::kAlarm &&
      (answer.code == kAlarmProbeMissed || answer.code == kAlarmProbeTouching)) {
    std::string reason = name + " failed: " + GrblAlarmText(answer.code) + which + ".";
    if (answer.code == kAlarmProbeMissed) {
      reason += " The work there lies lower than the probe reaches (Probe Depth " +
                Number(job_.probeDepth) +
                " below the approach height), or the probe or its "
                "wire failed.";
    }
    return StepFailure{true, false, reason};
  }
  if (answer.kind != AnswerKind::kOk) {
    return FaultOf(answer, "the answer to " + name + "'s probe move \"" + line + "\"");
  }
  const auto probe = std::find_if(answer.lines.begin(), answer.lines.end(),
                                  [](const GrblLine& l) { return l.kind == GrblLineKind::kProbe; });
  if (probe == answer.lines.end()) {
    return StepFailure{true, false, "grbl answered " + name + "'s probe move without a result."};
  }
  if (!probe->touched) {
    return StepFailure{
        true, false, name + " did not touch the work" + which + " (grbl's probe result ends :0)."};
  }
  if (!touch.recorded) return std::nullopt;
  const Point3 machine = ReportedPoint(probe->values);
  const Point3& offset = frame_.workOffset;
  const Point3 work{(machine.x - offset.x) * frame_.toProgram,
                    (machine.y - offset.y) * frame_.toProgram,
                    (machine.z - offset.z) * frame_.toProgram};
  if (!walk_.WithinHalfSpacing(work.x, work.y, walked.x, walked.y)) {
    return StepFailure{true, false,
                       Capitalised(name) + " was taken at X" + Number(work.x) + " Y" +
                           Number(work.y) + ", more than half a grid spacing away from it."};
  }
  if (touch.repeat) {
    result_.repeat = work;
    return std::nullopt;
  }
  const bool recheck = request_.measured && !request_.measured->empty() && index == first;
  if (recheck) {
    // The last good point, probed again: the zero must be where the stopped run had it.
    const double before = (*request_.measured)[static_cast<std::size_t>(index)].z;
    const double floor = request_.setup.units == LengthUnits::kInches ? kSmallestSuspectInches
                                                                      : kSmallestSuspectMillimetres;
    if (!(std::abs(work.z - before) <= floor)) {
      return StepFailure{true, false,
                         Capitalised(name) + ", probed again, reads Z " + Number(work.z) +
                             " where the stopped run read Z " + Number(before) + ": more than " +
                             Number(floor) +
                             " apart, so the work zero is not where it was. Set it again as it "
                             "was set before (the same place, the same plate), then resume."};
    }
    Say(Capitalised(name) + ", probed again, reads Z " + Number(work.z) + ", as before (Z " +
        Number(before) + "): the work zero is where it was.");
    return std::nullopt;
  }
  result_.points.push_back(work);
  ++measuredHere_;
  if (observer_ != nullptr) {
    MeasuredPoint measured{index, count, walked, work, std::nullopt};
    const auto elapsed = Clock::now() - *firstProbe_;
    measured.left = std::chrono::duration_cast<std::chrono::seconds>(elapsed * (count - index - 1) /
                                                                     measuredHere_);
    observer_->PointMeasured(measured);
  }
  return std::nullopt;
}

std::optional<StepFailure> Run::Stream(const std::string& program, std::int64_t first) {
  const int touches = TouchesPerPoint(job_);
  // The points the program probes: the walk from `first` on, then the first again.
  const std::int64_t points = static_cast<std::int64_t>(walk_.Walk().size()) - first;
  std::int64_t probeMoves = 0;  // sent so far
  std::int64_t lineNumber = 0;
  std::string_view rest = program;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string line(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++lineNumber;
    if (line.empty()) continue;
    const bool probe = line.rfind("G38.2", 0) == 0;
    const std::int64_t point = probeMoves / touches;  // of the program's, from 0
    if (probe && point > points) {
      return StepFailure{true, false, "The probing program probes more points than the grid has."};
    }
    if (probe && !firstProbe_) {
      firstProbe_ = Clock::now();
      result_.record.started = UtcTimestamp(std::chrono::system_clock::now());
    }
    const Answer answer = session_.Send(line);
    if (probe) {
      const Touch touch{point < points ? first + point : 0, probeMoves % touches == touches - 1,
                        point == points};
      ++probeMoves;
      if (std::optional<StepFailure> failed = TakeProbe(answer, line, touch, first)) return failed;
      continue;
    }
    if (answer.kind != AnswerKind::kOk) {
      std::string doing = "the answer to line ";
      AppendInteger(doing, lineNumber);
      doing += " of the probing program, \"" + line + "\"";
      return FaultOf(answer, doing);
    }
  }
  if (probeMoves != (points + 1) * touches) {
    return StepFailure{true, false,
                       "The probing program ended before the grid's last point and the first "
                       "point probed again."};
  }
  return std::nullopt;
}

ProbeRunResult Run::Go() {
  FillRecord();
  const std::vector<Point3> none;
  const std::vector<Point3>& measured = request_.measured ? *request_.measured : none;
  result_.points = measured;
  const std::int64_t count = static_cast<std::int64_t>(walk_.Walk().size());
  if (static_cast<std::int64_t>(measured.size()) > count) {
    return Fail({false, false, "The stopped run measured more points than the grid has."});
  }
  if (transcript_ != nullptr) {
    std::string note = "probing with grbl on " + request_.port + " at ";
    AppendInteger(note, request_.baud);
    note += " baud, " + UtcTimestamp(std::chrono::system_clock::now());
    transcript_->Note(note);
  }
  if (start_) {
    if (StepResult failed = StartConnection(session_)) return Fail(*failed);
  }
  result_.record.controller = session_.reported().banner;
  if (StepResult failed = CheckSeekForMachine(session_, job_, request_.setup.units)) {
    return Fail(*failed);
  }
  bool moved = false;
  std::vector<std::string> said;
  const StepResult zeroed =
      MakeZeroKnown(session_, job_, request_.setup.units, request_.steps, said, moved);
  for (std::string& text : said) Say(std::move(text));
  if (zeroed) return Fail(*zeroed);
  std::vector<std::string> notes;
  const StepResult checked =
      CheckBeforeProbing(session_, job_, request_.setup.units, frame_, notes);
  for (std::string& text : notes) Say(std::move(text));
  if (checked) return Fail(*checked);

  ProbeRunRecord& record = result_.record;
  record.workOffset = {frame_.workOffset.x * frame_.toProgram,
                       frame_.workOffset.y * frame_.toProgram,
                       frame_.workOffset.z * frame_.toProgram};
  record.workSystem = frame_.workSystem;
  record.zeroBy = frame_.zeroBy;
  record.reportsInches = frame_.reportsInches;
  session_.WatchWorkOffset(frame_.workOffset, ReportRounding(frame_.reportsInches));

  const auto done = static_cast<std::int64_t>(measured.size());
  const std::int64_t first = done > 0 ? done - 1 : 0;
  std::string program;
  if (done > 0) {
    record.resumedAt = static_cast<int>(first + 1);
    program = FormatGrblResumedProgram(job_, walk_, request_.setup, first);
  } else {
    program = FormatGrblProbeProgram(job_, walk_, request_.setup);
  }
  if (std::optional<StepFailure> failed = Stream(program, first)) return Fail(*failed);
  record.finished = UtcTimestamp(std::chrono::system_clock::now());
  result_.end = ProbeRunEnd::kComplete;
  return std::move(result_);
}

}  // namespace

ProbeRunResult RunGrblProbing(ByteLink& link, const ProbeRunRequest& request,
                              const GrblTimings& timings, Transcript* transcript,
                              ProbeRunObserver* observer) {
  GrblSession session(link, timings, transcript);
  return Run(session, request, observer, true).Go();
}

ProbeRunResult RunGrblProbingOn(GrblSession& session, const ProbeRunRequest& request,
                                ProbeRunObserver* observer) {
  return Run(session, request, observer, false).Go();
}

}  // namespace orvane
