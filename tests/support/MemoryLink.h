// A link in memory for byte-level protocol cases (and for the Windows build, which has
// no serial port to test with): what a case queues arrives in the chunks it was queued
// in, what is written is kept, and a case may answer each write as it comes. Never a
// stand-in for grbl itself: the cases against grbl run the real firmware (tests/grbl).
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "link/ByteLink.h"

namespace orvane::testing {

class MemoryLink : public ByteLink {
 public:
  // Called with each write, after it was kept.
  std::function<void(std::string_view bytes, MemoryLink& link)> onWrite;

  void Arrive(std::string bytes) { chunks_.push_back(std::move(bytes)); }
  // From now on (once what was queued has been read) the link is gone.
  void Lose(std::string reason) { lost_ = std::move(reason); }

  const std::string& written() const { return written_; }

  LinkResult Write(std::string_view bytes, std::chrono::milliseconds) override {
    if (lost_) return {LinkStatus::kLost, *lost_};
    written_ += bytes;
    if (onWrite) onWrite(bytes, *this);
    return {};
  }

  LinkResult Read(std::string& into, std::chrono::milliseconds timeout) override {
    if (!chunks_.empty()) {
      into += chunks_.front();
      chunks_.pop_front();
      return {};
    }
    if (lost_) return {LinkStatus::kLost, *lost_};
    // Nothing has come: a little of the time passes, as on a port.
    std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(2)));
    return {LinkStatus::kTimedOut, {}};
  }

 private:
  std::deque<std::string> chunks_;
  std::string written_;
  std::optional<std::string> lost_;
};

}  // namespace orvane::testing
