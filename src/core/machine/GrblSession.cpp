#include "machine/GrblSession.h"

#include <algorithm>
#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest a single read waits, so that a cancel is seen within it.
constexpr milliseconds kReadSlice{50};
// After the banner, what a board sends at once (a second banner when the soft reset
// crossed its own start, the unlock message) belongs to the start.
constexpr milliseconds kStartSettle{150};

std::string Seconds(milliseconds duration) {
  std::string text;
  AppendFixed(text, static_cast<double>(duration.count()) / 1000.0, 1);
  return text + " s";
}

milliseconds Left(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
  return std::clamp(left, milliseconds(1), kReadSlice);
}

Answer Ended(AnswerKind kind, std::string text = {}) {
  Answer answer;
  answer.kind = kind;
  answer.text = std::move(text);
  return answer;
}

}  // namespace

void GrblSession::Take(const GrblLine& line) {
  switch (line.kind) {
    case GrblLineKind::kBanner:
      reported_.banner = line.text;
      // A restart clears G92 and the tool offset, and on a machine without homing moves
      // the machine's zero to wherever the carriage stands.
      zero_ = {};
      break;
    case GrblLineKind::kSetting:
      reported_.settings[line.name] = line.text;
      break;
    case GrblLineKind::kOffset:
      reported_.offsets[line.name] = ReportedPoint(line.values);
      break;
    case GrblLineKind::kToolOffset:
      reported_.toolOffset = line.values.front();
      break;
    case GrblLineKind::kModalState:
      reported_.modalState = line.text;
      break;
    case GrblLineKind::kStatus:
      reported_.status = line.status;
      if (line.status.workOffset) reported_.statusWorkOffset = line.status.workOffset;
      break;
    case GrblLineKind::kAlarm:
      reported_.alarm = line.code;
      break;
    case GrblLineKind::kMessage:
      reported_.message = line.text;
      break;
    default:
      break;
  }
}

bool GrblSession::OffsetMoved(const Point3& reported) const {
  const Point3& taken = *watchedOffset_;
  return std::abs(reported.x - taken.x) > offsetTolerance_ ||
         std::abs(reported.y - taken.y) > offsetTolerance_ ||
         std::abs(reported.z - taken.z) > offsetTolerance_;
}

void GrblSession::WatchWorkOffset(const Point3& offset, double tolerance) {
  watchedOffset_ = offset;
  offsetTolerance_ = tolerance;
}

bool GrblSession::SendRealtime(char command) {
  return connection_.SendRealtime(command, timings_.writeLimit);
}

Answer GrblSession::Wait(const Ending& ends, bool poll, milliseconds limit) {
  const Clock::time_point start = Clock::now();
  std::vector<GrblLine> before;
  while (true) {
    if (watcher_ != nullptr && watcher_->StopRequested()) return Ended(AnswerKind::kStopRequested);
    const Clock::time_point now = Clock::now();
    if (limit.count() > 0 && now - start >= limit) {
      return Ended(AnswerKind::kSilent, "no answer within " + Seconds(limit));
    }
    // The polls keep their pace from one line to the next: a run of quick lines is
    // watched as closely as one slow probe.
    if (poll && now >= nextPoll_) {
      if (!connection_.SendRealtime(kStatusRequest, timings_.writeLimit)) {
        return Ended(AnswerKind::kLost, connection_.lostReason());
      }
      if (!unansweredSince_) unansweredSince_ = now;
      nextPoll_ = now + timings_.statusEvery;
    }
    if (poll && unansweredSince_ && now - *unansweredSince_ >= timings_.silenceLimit) {
      return Ended(AnswerKind::kSilent,
                   "grbl sent no status report for " + Seconds(timings_.silenceLimit));
    }
    const Clock::time_point until = poll ? std::min(nextPoll_, now + kReadSlice) : now + kReadSlice;
    const GrblConnection::Received received = connection_.NextLine(Left(until));
    if (received.arrival == GrblConnection::Arrival::kLost) {
      return Ended(AnswerKind::kLost, connection_.lostReason());
    }
    if (received.arrival == GrblConnection::Arrival::kNothing) continue;
    const GrblLine& line = received.line;
    if (line.kind == GrblLineKind::kEmpty) continue;
    if (line.kind == GrblLineKind::kUnknown) return Ended(AnswerKind::kGarbage, received.text);
    Take(line);
    if (line.kind == GrblLineKind::kStatus) {
      unansweredSince_.reset();
      if (watcher_ != nullptr) watcher_->StatusRead(line.status);
      if (watchedOffset_ && line.status.workOffset && OffsetMoved(*line.status.workOffset)) {
        return Ended(AnswerKind::kOffsetChanged, received.text);
      }
    }
    if (std::optional<Answer> answer = ends(line)) {
      answer->lines = std::move(before);
      return *answer;
    }
    if (line.kind == GrblLineKind::kBanner) return Ended(AnswerKind::kReset, line.text);
    if (line.kind != GrblLineKind::kStatus) before.push_back(line);
  }
}

Answer GrblSession::Send(std::string_view line) {
  if (!connection_.SendLine(line, timings_.writeLimit)) {
    return Ended(AnswerKind::kLost, connection_.lostReason());
  }
  if (nextPoll_ == Clock::time_point()) nextPoll_ = Clock::now() + timings_.statusEvery;
  return Wait(
      [](const GrblLine& answer) -> std::optional<Answer> {
        switch (answer.kind) {
          case GrblLineKind::kOk:
            return Ended(AnswerKind::kOk);
          case GrblLineKind::kError:
          case GrblLineKind::kAlarm: {
            Answer ended = Ended(answer.kind == GrblLineKind::kError ? AnswerKind::kError
                                                                     : AnswerKind::kAlarm);
            ended.code = answer.code;
            return ended;
          }
          default:
            return std::nullopt;
        }
      },
      true, milliseconds(0));
}

Answer GrblSession::ReadStatus() {
  if (!connection_.SendRealtime(kStatusRequest, timings_.writeLimit)) {
    return Ended(AnswerKind::kLost, connection_.lostReason());
  }
  Answer answer = Wait(
      [](const GrblLine& line) -> std::optional<Answer> {
        if (line.kind != GrblLineKind::kStatus) return std::nullopt;
        return Ended(AnswerKind::kOk);
      },
      false, timings_.silenceLimit);
  if (answer.kind == AnswerKind::kSilent) {
    answer.text = "grbl sent no status report for " + Seconds(timings_.silenceLimit);
  }
  return answer;
}

Answer GrblSession::WaitForStatus(const std::function<bool(const GrblStatusReport&)>& done,
                                  milliseconds timeout) {
  // A wait of its own, for a state, `timeout` long: a silence before it does not cut it short
  // (a feed hold after a stall still gets its time to bring the motion to rest).
  unansweredSince_.reset();
  return Wait(
      [&done](const GrblLine& line) -> std::optional<Answer> {
        if (line.kind != GrblLineKind::kStatus || !done(line.status)) return std::nullopt;
        return Ended(AnswerKind::kOk);
      },
      true, timeout);
}

Answer GrblSession::WaitForBanner(milliseconds timeout) {
  const Clock::time_point until = Clock::now() + timeout;
  std::vector<GrblLine> before;
  while (Clock::now() < until) {
    if (watcher_ != nullptr && watcher_->StopRequested()) return Ended(AnswerKind::kStopRequested);
    const GrblConnection::Received received = connection_.NextLine(Left(until));
    if (received.arrival == GrblConnection::Arrival::kLost) {
      return Ended(AnswerKind::kLost, connection_.lostReason());
    }
    if (received.arrival != GrblConnection::Arrival::kLine) continue;
    // What a board says while it starts is no answer yet; noise then is no fault.
    if (received.line.kind == GrblLineKind::kUnknown) continue;
    Take(received.line);
    if (received.line.kind == GrblLineKind::kBanner) {
      Answer answer = Ended(AnswerKind::kOk, received.line.text);
      answer.lines = std::move(before);
      return answer;
    }
    if (received.line.kind != GrblLineKind::kEmpty) before.push_back(received.line);
  }
  return Ended(AnswerKind::kSilent, "no start-up banner within " + Seconds(timeout));
}

Answer GrblSession::Start() {
  Answer answer = WaitForBanner(timings_.bannerWait);
  if (answer.kind == AnswerKind::kSilent) {
    // The port's opening did not restart the board, or its banner was read by someone
    // else: a soft reset asks for it (and stops anything grbl was still doing).
    if (!SendRealtime(kSoftReset)) return Ended(AnswerKind::kLost, connection_.lostReason());
    answer = WaitForBanner(timings_.resetWait);
    if (answer.kind == AnswerKind::kSilent) {
      answer.text = "no grbl start-up banner, not even after a soft reset, within " +
                    Seconds(timings_.bannerWait + timings_.resetWait);
    }
  }
  if (answer.kind != AnswerKind::kOk) return answer;
  // A second banner, the unlock message: the rest of the start.
  const Clock::time_point settled = Clock::now() + kStartSettle;
  while (Clock::now() < settled) {
    const GrblConnection::Received received = connection_.NextLine(Left(settled));
    if (received.arrival == GrblConnection::Arrival::kLost) {
      return Ended(AnswerKind::kLost, connection_.lostReason());
    }
    if (received.arrival == GrblConnection::Arrival::kLine) Take(received.line);
  }
  answer.text = reported_.banner;
  return answer;
}

}  // namespace orvane
