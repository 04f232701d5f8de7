// Ctrl-C, SIGTERM and SIGHUP while orvane-cli probes: each asks the run to stop grbl
// safely instead of ending the program with the machine in motion. Held for the run's
// length; the signals' earlier handling comes back after it.
#pragma once

namespace orvane::cli {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop ("SIGINT", ...); nullptr while none has.
  static const char* Raised();
};

}  // namespace orvane::cli
