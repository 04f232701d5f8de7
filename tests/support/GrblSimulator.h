// The real grbl 1.1 firmware, built for this machine by ../shared/tools/grbl-sim and run
// on a pseudo-terminal with a surface under the probe, faster than real time. CTest
// builds it into the build folder (grbl_sim_build); a test that finds no build skips,
// saying why. POSIX only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::testing {

struct SimulatorOptions {
  // h(x, y) in machine mm, in the simulator's expression language; empty for its default.
  std::string surface;
  std::string failingCycles;  // probe cycles (from 1, counted from the start) that never touch
  double timeFactor = 100;    // simulated time per wall time
  bool keepSettings = false;  // start from the EEPROM the last run in the folder left
};

// One probe cycle as the simulator logged it: where it probed, in machine mm, the surface
// there, and when its motion began, in the simulator's own time (grbl's planner's).
struct SimulatedProbe {
  std::string result;  // "contact", "no-contact", "forced-fail"
  double x = 0, y = 0, z = 0;
  double surface = 0;
  double simulatedSeconds = 0;  // since the simulator started
};

class GrblSimulator {
 public:
  // Why the simulator cannot run here (no source folder, not built); nullopt when it can.
  static std::optional<std::string> Unavailable();

  // Starts it, its port and files in `folder` (a path the simulator's script takes:
  // A-Za-z0-9._/+- only). Throws when it does not start.
  GrblSimulator(const std::string& folder, const SimulatorOptions& options);
  ~GrblSimulator();  // stops it
  GrblSimulator(const GrblSimulator&) = delete;
  GrblSimulator& operator=(const GrblSimulator&) = delete;

  const std::string& port() const { return port_; }
  // Ends the simulator now, as a pulled cable or a crash would: its port goes away.
  void Kill();
  // Holds the line between the port and grbl, and lets it go again: grbl hears nothing
  // and says nothing meanwhile, as a board that hangs.
  void Pause();
  void Resume();
  std::vector<SimulatedProbe> Probes() const;
  // What the simulator wrote on its own (warnings when it could not keep up).
  std::string Log() const;

 private:
  std::string folder_;
  std::string port_;
  int pid_ = 0;
};

}  // namespace orvane::testing
