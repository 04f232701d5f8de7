// The machine time of the grbl probing program at the default sizes, the program of
// before (one slow touch from the approach height at each point) against the one Map
// writes now (a fast seek, the latch back up, the slow touch, and the first point again
// at the end), with the same probe feed for the recorded touch. Two jobs: the example lid
// (examples/lid: 60 x 40 on 16 x 12 points) and a 100 x 100 PCB on 10 x 10 points, both
// with clearance 2, depth 4 and probe feed 10 mm/min. Timed twice:
//
// - by grbl itself: the real grbl 1.1h of ../shared/tools/grbl-sim, whose planner
//   accelerates and decelerates every move, runs each program over a bed flat to a tenth
//   of a millimetre; the time is the simulator's own clock between a short probe move
//   before the program and one after it (both in its probe log), so the speed of this
//   machine does not enter. The program is streamed with grbl's receive buffer kept
//   full (counting the characters it has not answered, as senders stream): the simulator
//   runs faster than real time, and a sender's wait for each "ok" would count there
//   200 times over;
// - by the model Map tells the time with (probing/ProbingTime.h): distances over feeds,
//   rapids at the default rapid rate (1000 mm/min), no acceleration.
//
// Two machines: grbl's own defaults as the simulator ships them ($110..$112 500 mm/min,
// $120..$122 10 mm/s^2: a machine slower than any router is set up), and a small router
// ($110 = $111 = 2000 and $112 = 600 mm/min, $120 = $121 = 200 and $122 = 50 mm/s^2).
// new_over_before is the new program's time over the earlier one's, for each timing.
//
// The simulator must be built first (ctest builds it: grbl_sim_build, or
// scripts/build-grbl-sim.sh); without it each case says so and is skipped. Each case runs
// both programs at 200 times real time: the whole benchmark takes a few minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/JobSettings.h"
#include "link/SerialPort.h"
#include "machine/GrblConnection.h"
#include "machine/GrblSession.h"
#include "probing/G38ProbeProgram.h"
#include "probing/GrblProbeProgram.h"
#include "probing/ProbingTime.h"
#include "support/GrblSimulator.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace {

using orvane::JobSettings;
using orvane::testing::GrblSimulator;

// Flat to a tenth of a millimetre: machine Z -1 give or take 0.05, work Z 0 there.
constexpr const char* kBed = "-1.0 + 0.05*sin(x/20)*cos(y/15)";
constexpr double kTimeFactor = 200;
constexpr std::size_t kReceiveBuffer = 127;  // of grbl's 128 bytes, one kept free

struct Job {
  const char* name;
  double xEnd, yEnd;
  int xPoints, yPoints;
};
constexpr Job kJobs[] = {{"lid_16x12", 60, 40, 16, 12}, {"pcb_100x100_10x10", 100, 100, 10, 10}};

struct Machine {
  const char* name;
  std::vector<std::string> settings;
};
const Machine kMachines[] = {
    {"grbl_defaults", {}},
    {"small_router", {"$110=2000", "$111=2000", "$112=600", "$120=200", "$121=200", "$122=50"}},
};

JobSettings MakeJob(const Job& job, const std::string& dir) {
  JobSettings settings = orvane::MakeStartJob(dir);
  settings.xEnd = job.xEnd;
  settings.yEnd = job.yEnd;
  settings.xPoints = job.xPoints;
  settings.yPoints = job.yPoints;
  settings.probeCalibration = 0;  // Z zero on the work, as the G38.2 programs take it
  settings.controller = orvane::ProbeController::kGrbl;
  return settings;  // the default sizes: clearance 2, depth 4, feed 10, seek 60, latch 0.2
}

orvane::G38ProbeSetup MillimetreSetup() {
  orvane::G38ProbeSetup setup;
  setup.units = orvane::LengthUnits::kMillimetres;
  setup.unitsReason = "the program's own G21";
  return setup;
}

// The program of before: one slow touch a point, nothing probed again.
std::string EarlierProgram(JobSettings job) {
  job.singleTouch = true;
  const orvane::G38ProbeSetup setup = MillimetreSetup();
  const orvane::ProbeWalk walk(job);
  std::string program;
  orvane::AppendG38Heading(program, "grbl", job, setup,
                           {false, orvane::EstimateGridProbingSeconds(job, walk, false)});
  program += orvane::ModalStateLine(setup.units);
  orvane::AppendG38Points(program, job, walk.Walk(), "");
  orvane::AppendG38Ending(program, job);
  return program;
}

// The simulated seconds grbl takes for `program` on `machine`; nullopt, with the reason,
// when it could not be run to its end.
std::optional<double> GrblSeconds(const Machine& machine, const std::string& program,
                                  std::string& error) {
  orvane::testing::TempDir dir;
  orvane::testing::SimulatorOptions options;
  options.surface = kBed;
  options.timeFactor = kTimeFactor;
  GrblSimulator simulator(dir.path(), options);
  std::unique_ptr<orvane::SerialPort> link =
      orvane::SerialPort::Open(simulator.port(), orvane::kDefaultBaud, error);
  if (link == nullptr) return std::nullopt;
  orvane::GrblTimings timings;
  timings.silenceLimit = std::chrono::milliseconds(10000);
  orvane::GrblSession session(*link, timings, nullptr);
  if (session.Start().kind != orvane::AnswerKind::kOk) {
    error = "grbl did not start";
    return std::nullopt;
  }
  std::vector<std::string> setup = machine.settings;
  // Work Z 0 on the bed, X and Y zero where the machine starts.
  setup.insert(setup.end(), {"G10 L2 P1 X0 Y0 Z-1", "G21 G90"});
  for (const std::string& line : setup) {
    const orvane::Answer answer = session.Send(line);
    if (answer.kind != orvane::AnswerKind::kOk) {
      error = "grbl did not take \"" + line + "\": " + answer.text;
      return std::nullopt;
    }
  }
  // The program between two marks; a probe move begins only once every move before it
  // has ended.
  std::vector<std::string> lines = {"G91 G38.3 Z-0.1 F300", "G90"};
  for (const std::string& line : orvane::testing::SplitLines(program)) lines.push_back(line);
  lines.insert(lines.end(), {"G91 G38.3 Z-0.1 F300", "G90"});
  orvane::GrblConnection connection(*link, nullptr);
  std::deque<std::size_t> unanswered;  // the lengths of the lines grbl has not answered
  std::size_t buffered = 0;
  auto awaitAnswer = [&]() {
    while (true) {
      const orvane::GrblConnection::Received received =
          connection.NextLine(std::chrono::milliseconds(60000));
      if (received.arrival != orvane::GrblConnection::Arrival::kLine) {
        error = "grbl stopped answering: " + connection.lostReason();
        return false;
      }
      const orvane::GrblLineKind kind = received.line.kind;
      if (kind == orvane::GrblLineKind::kError || kind == orvane::GrblLineKind::kAlarm) {
        error = "grbl answered " + received.text;
        return false;
      }
      if (kind != orvane::GrblLineKind::kOk) continue;
      buffered -= unanswered.front();
      unanswered.pop_front();
      return true;
    }
  };
  for (const std::string& line : lines) {
    while (!unanswered.empty() && buffered + line.size() + 1 > kReceiveBuffer) {
      if (!awaitAnswer()) return std::nullopt;
    }
    if (!connection.SendLine(line, std::chrono::milliseconds(2000))) {
      error = "the line to grbl was lost: " + connection.lostReason();
      return std::nullopt;
    }
    unanswered.push_back(line.size() + 1);
    buffered += line.size() + 1;
  }
  while (!unanswered.empty()) {
    if (!awaitAnswer()) return std::nullopt;
  }
  const std::vector<orvane::testing::SimulatedProbe> probes = simulator.Probes();
  if (probes.size() < 2 || probes.front().result != "no-contact" ||
      probes.back().result != "no-contact") {
    error = "the simulator's probe log does not hold the two marks";
    return std::nullopt;
  }
  return probes.back().simulatedSeconds - probes.front().simulatedSeconds;
}

void BM_ProbingTime(benchmark::State& state, const Job& job, const Machine& machine) {
  if (const std::optional<std::string> why = GrblSimulator::Unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  orvane::testing::TempDir dir;
  const JobSettings settings = MakeJob(job, dir.path());
  JobSettings single = settings;
  single.singleTouch = true;
  const std::string earlier = EarlierProgram(settings);
  const std::string now =
      orvane::FormatGrblProbeProgram(settings, orvane::ProbeWalk(settings), MillimetreSetup());
  double before = 0;
  double after = 0;
  for (auto _ : state) {
    std::string error;
    const std::optional<double> earlierSeconds = GrblSeconds(machine, earlier, error);
    const std::optional<double> nowSeconds =
        earlierSeconds ? GrblSeconds(machine, now, error) : std::nullopt;
    if (!nowSeconds) {
      state.SkipWithError(error.c_str());
      return;
    }
    before = *earlierSeconds;
    after = *nowSeconds;
  }
  const double modelBefore =
      orvane::EstimateGridProbingSeconds(single, orvane::ProbeWalk(single), false);
  const double modelAfter =
      orvane::EstimateGridProbingSeconds(settings, orvane::ProbeWalk(settings), true);
  state.counters["grbl_before_s"] = before;
  state.counters["grbl_now_s"] = after;
  state.counters["grbl_new_over_before"] = after / before;
  state.counters["model_before_s"] = modelBefore;
  state.counters["model_now_s"] = modelAfter;
  state.counters["model_new_over_before"] = modelAfter / modelBefore;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Job& job : kJobs) {
    for (const Machine& machine : kMachines) {
      benchmark::RegisterBenchmark((std::string(job.name) + "/" + machine.name).c_str(),
                                   BM_ProbingTime, job, machine)
          ->Unit(benchmark::kSecond)
          ->Iterations(1);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
