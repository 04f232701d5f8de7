// The console of a live connection: every line sent to grbl and every line it sent back,
// as a sender's console shows them, so that a saved transcript reads as a console log
// (the grbl log import reads it). Status requests ("?") are not written; their reports are.
#pragma once

#include <string_view>

namespace orvane {

class Transcript {
 public:
  virtual ~Transcript() = default;
  // A line sent, or a realtime command as an operator would type it ("!", "^X").
  virtual void Sent(std::string_view line) = 0;
  // A line grbl sent, without its line end.
  virtual void Received(std::string_view line) = 0;
  // What Orvane did that the lines do not show (the port opened, a stop and why), in
  // words that hold no grbl report.
  virtual void Note(std::string_view note) = 0;
};

}  // namespace orvane
