// The line between Orvane and the real grbl, for the faults a line has: it passes every
// byte on, and a case may put noise into what Orvane reads, or send grbl what another
// device on the wire would (a reset, a line of its own, whose "ok" then goes to that
// device and not to Orvane). grbl itself is the simulator's real firmware.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "link/ByteLink.h"

namespace orvane::testing {

class RelayLink : public ByteLink {
 public:
  explicit RelayLink(ByteLink& port) : port_(port) {}

  // Called with each whole line grbl sent, before Orvane reads it.
  std::function<void(std::string_view line, RelayLink& relay)> onLine;

  // `bytes` reach Orvane before what grbl sends next.
  void Inject(std::string bytes) { injected_ += bytes; }
  // Sends grbl `line` as another sender would; grbl's "ok" to it is not passed on.
  void SendAsAnotherSender(std::string_view line) {
    port_.Write(std::string(line) + "\n", std::chrono::milliseconds(1000));
    ++swallowedOks_;
  }
  // Sends grbl a realtime byte (a reset button's 0x18) as another device would.
  void SendRealtime(char command) {
    port_.Write(std::string_view(&command, 1), std::chrono::milliseconds(1000));
  }

  LinkResult Write(std::string_view bytes, std::chrono::milliseconds timeout) override {
    return port_.Write(bytes, timeout);
  }

  LinkResult Read(std::string& into, std::chrono::milliseconds timeout) override {
    if (!injected_.empty()) {
      into += injected_;
      injected_.clear();
      return {};
    }
    std::string got;
    const LinkResult result = port_.Read(got, timeout);
    partial_ += got;
    bool passed = false;
    for (std::size_t end = partial_.find('\n'); end != std::string::npos;
         end = partial_.find('\n')) {
      std::string line = partial_.substr(0, end + 1);
      partial_.erase(0, end + 1);
      std::string_view text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      if (text == "ok" && swallowedOks_ > 0) {
        --swallowedOks_;
        continue;
      }
      if (onLine) onLine(text, *this);
      into += line;
      passed = true;
      if (!injected_.empty()) {
        into += injected_;
        injected_.clear();
      }
    }
    if (result.status == LinkStatus::kLost) return result;
    return passed ? LinkResult{} : LinkResult{LinkStatus::kTimedOut, {}};
  }

 private:
  ByteLink& port_;
  std::string partial_;  // grbl's bytes after its last whole line
  std::string injected_;
  int swallowedOks_ = 0;
};

}  // namespace orvane::testing
