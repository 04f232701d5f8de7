// grbl's lines over a link: the bytes read are cut into lines at each line feed (a CR
// before it dropped) and read with GrblLine, lines and realtime commands are sent, and
// both go to the transcript.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "link/ByteLink.h"
#include "machine/Transcript.h"
#include "probing/GrblLine.h"

namespace orvane {

// grbl's realtime commands: acted on at once, wherever they stand in the stream.
inline constexpr char kStatusRequest = '?';
inline constexpr char kFeedHold = '!';
inline constexpr char kSoftReset = '\x18';  // Ctrl-X

class GrblConnection {
 public:
  GrblConnection(ByteLink& link, Transcript* transcript) : link_(link), transcript_(transcript) {}

  // Sends `line` and a line feed. False when the link is lost or takes nothing within
  // `timeout`; lostReason() then says why.
  bool SendLine(std::string_view line, std::chrono::milliseconds timeout);
  bool SendRealtime(char command, std::chrono::milliseconds timeout);

  enum class Arrival { kLine, kNothing, kLost };
  struct Received {
    Arrival arrival = Arrival::kNothing;
    std::string text;  // the line as it came, without its line end
    GrblLine line;     // read
  };
  // The next line grbl sent, waiting at most `timeout` for it. A run of more bytes
  // without a line feed than grbl ever sends in one line arrives as one unknown line.
  Received NextLine(std::chrono::milliseconds timeout);

  // Drops what has arrived but was not read yet: the start-up noise of a board.
  void DropPending() { pending_.clear(); }

  // Where the lines sent and received go from now on; null: nowhere.
  void SetTranscript(Transcript* transcript) { transcript_ = transcript; }

  const std::string& lostReason() const { return lostReason_; }

 private:
  bool Write(std::string_view bytes, std::chrono::milliseconds timeout);
  bool TakeLine(Received& received);

  ByteLink& link_;
  Transcript* transcript_;
  std::string pending_;  // bytes read after the last line feed
  std::string lostReason_;
};

}  // namespace orvane
