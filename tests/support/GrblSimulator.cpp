#include "support/GrblSimulator.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "probing/ScanResults.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::testing {
namespace {

std::string ToolDir() { return ORVANE_GRBL_SIM_DIR; }
std::string BuildDir() { return ORVANE_GRBL_SIM_BUILD; }

std::string NumberText(double value) { return FormatFixed(value, 3); }

}  // namespace

std::optional<std::string> GrblSimulator::Unavailable() {
  if (!FileExists(ToolDir() + "/run-pty.sh")) {
    return "the grbl simulator's folder " + ToolDir() +
           " is missing: the tests against grbl "
           "cannot run";
  }
  if (!FileExists(BuildDir() + "/grbl_sim.exe")) {
    return "the grbl simulator is not built in " + BuildDir() +
           " (ctest builds it first: grbl_sim_build)";
  }
  return std::nullopt;
}

GrblSimulator::GrblSimulator(const std::string& folder, const SimulatorOptions& options)
    : folder_(folder), port_(folder + "/ttyGRBL") {
  std::vector<std::string> args = {"-b", BuildDir(),
                                   "-w", folder,
                                   "-l", folder + "/probe.csv",
                                   "-t", NumberText(options.timeFactor)};
  if (!options.surface.empty()) args.insert(args.end(), {"-s", options.surface});
  if (!options.failingCycles.empty()) args.insert(args.end(), {"-f", options.failingCycles});
  if (options.keepSettings) args.push_back("-k");
  args.push_back(port_);
  const ProcessResult started = RunProcess(ToolDir() + "/run-pty.sh", args, folder);
  if (started.exitStatus != 0) {
    throw std::runtime_error("the grbl simulator did not start: " + started.err);
  }
  pid_ = static_cast<int>(ParseInteger(started.out));
  if (pid_ <= 0) throw std::runtime_error("the grbl simulator gave no PID: " + started.out);
}

GrblSimulator::~GrblSimulator() {
  Resume();
  Kill();
}

void GrblSimulator::Pause() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void GrblSimulator::Resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void GrblSimulator::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // socat removes its link to the port as it ends; the simulator ends with it.
  for (int wait = 0; wait < 200 && ::access(port_.c_str(), F_OK) == 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = 0;
}

std::vector<SimulatedProbe> GrblSimulator::Probes() const {
  std::vector<SimulatedProbe> probes;
  const std::string log = ReadFileBytes(folder_ + "/probe.csv");
  std::string_view rest = log;
  bool header = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (header || line.empty()) {
      header = false;
      continue;
    }
    // index,result,x,y,z,surface,noise,sim_time_s
    std::vector<std::string_view> fields;
    while (true) {
      const std::size_t comma = line.find(',');
      fields.push_back(line.substr(0, comma));
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    if (fields.size() < 6) continue;
    probes.push_back({std::string(fields[1]), ParseDecimal(fields[2]), ParseDecimal(fields[3]),
                      ParseDecimal(fields[4]), ParseDecimal(fields[5]),
                      fields.size() > 7 ? ParseDecimal(fields[7]) : 0.0});
  }
  return probes;
}

std::string GrblSimulator::Log() const { return ReadFileBytes(folder_ + "/sim.log"); }

}  // namespace orvane::testing
