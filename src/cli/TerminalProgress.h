// The progress of a long scan or run on a terminal: one line on standard error,
// rewritten in place ("Compensating tiger.nc: 45% (line 12,345 of about 27,400)"), shown
// only once the work has lasted a moment and wiped before anything else is written.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "text/TextLineReader.h"

namespace orvane::cli {

class TerminalProgress {
 public:
  TerminalProgress(std::FILE* stream, std::chrono::milliseconds showAfter)
      : stream_(stream), showAfter_(showAfter) {}

  // A new piece of work, named as the line will name it; the clock starts again.
  void Start(std::string activity);
  // Rewrites the line now and then; never asks to stop.
  void Report(const ReadProgress& progress);
  // Rewrites the line with `line`, as often as Report would.
  void ShowLine(const std::string& line);
  // Wipes the line, if one is shown.
  void Clear();

  // The text of the line for `progress`.
  static std::string LineFor(const std::string& activity, const ReadProgress& progress);

 private:
  using Clock = std::chrono::steady_clock;

  bool Due();  // true when the line may be rewritten now
  void Write(const std::string& line);

  std::FILE* stream_;
  std::chrono::milliseconds showAfter_;
  std::string activity_;
  Clock::time_point started_ = Clock::now();
  Clock::time_point lastShown_{};
  std::size_t shownWidth_ = 0;  // characters of the line on the terminal, 0 when none
};

}  // namespace orvane::cli
