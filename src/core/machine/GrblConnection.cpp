#include "machine/GrblConnection.h"

namespace orvane {
namespace {

// grbl's longest line is a status report or a "$N" start-up block, well under this.
constexpr std::size_t kLongestLine = 255;

}  // namespace

bool GrblConnection::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const LinkResult result = link_.Write(bytes, timeout);
  if (result.status == LinkStatus::kDone) return true;
  lostReason_ = result.status == LinkStatus::kLost
                    ? "the link was lost (" + result.reason + ")"
                    : "the port took nothing for " + std::to_string(timeout.count()) + " ms";
  return false;
}

bool GrblConnection::SendLine(std::string_view line, std::chrono::milliseconds timeout) {
  if (transcript_ != nullptr) transcript_->Sent(line);
  std::string bytes(line);
  bytes += '\n';
  return Write(bytes, timeout);
}

bool GrblConnection::SendRealtime(char command, std::chrono::milliseconds timeout) {
  if (transcript_ != nullptr && command == kFeedHold) transcript_->Sent("!");
  if (transcript_ != nullptr && command == kSoftReset) transcript_->Sent("^X");
  return Write(std::string_view(&command, 1), timeout);
}

bool GrblConnection::TakeLine(Received& received) {
  const std::size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    if (pending_.size() <= kLongestLine) return false;
    received.text = pending_;
    pending_.clear();
  } else {
    received.text = pending_.substr(0, end);
    pending_.erase(0, end + 1);
  }
  if (!received.text.empty() && received.text.back() == '\r') received.text.pop_back();
  received.arrival = Arrival::kLine;
  received.line = received.text.size() > kLongestLine ? LineOfKind(GrblLineKind::kUnknown)
                                                      : ReadGrblLine(received.text);
  if (transcript_ != nullptr && received.line.kind != GrblLineKind::kEmpty) {
    transcript_->Received(received.text);
  }
  return true;
}

GrblConnection::Received GrblConnection::NextLine(std::chrono::milliseconds timeout) {
  Received received;
  if (TakeLine(received)) return received;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const LinkResult result =
        link_.Read(pending_, left.count() > 0 ? left : std::chrono::milliseconds(0));
    if (result.status == LinkStatus::kLost) {
      lostReason_ = "the link was lost (" + result.reason + ")";
      received.arrival = Arrival::kLost;
      return received;
    }
    if (TakeLine(received)) return received;
    if (result.status == LinkStatus::kTimedOut || left.count() <= 0) return received;
  }
}

}  // namespace orvane
