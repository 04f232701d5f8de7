// A two-way stream of bytes to a machine's controller: a serial port, or in the tests a
// transport in memory. Reads and writes never block for longer than they are told to,
// so that whoever drives the link can poll the controller's status, watch for silence
// and honour a cancel in between.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvane {

// How a read or a write on a link ended.
enum class LinkStatus {
  kDone,      // every byte was written, or at least one was read
  kTimedOut,  // nothing could be read, or not every byte written, in the time given
  kLost,      // the link is gone: the device was unplugged, the other end closed
};

struct LinkResult {
  LinkStatus status = LinkStatus::kDone;
  std::string reason;  // kLost, kTimedOut: the system's reason, for the operator
};

class ByteLink {
 public:
  virtual ~ByteLink() = default;
  // Sends every byte of `bytes`, waiting at most `timeout` for room to send them.
  virtual LinkResult Write(std::string_view bytes, std::chrono::milliseconds timeout) = 0;
  // Appends to `into` what has arrived, waiting at most `timeout` for the first byte.
  virtual LinkResult Read(std::string& into, std::chrono::milliseconds timeout) = 0;
};

}  // namespace orvane
