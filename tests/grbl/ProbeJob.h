// What the runs against grbl share: a job of 4 x 4 points over 0..30 by 0..30 (mm) with
// the probe 1.5 right of and 2 behind the spindle, its program, the simulator started
// in a scratch folder, and a run of the Probe command over the simulator's port.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/BrowseCommand.h"
#include "commands/ProbeCommand.h"
#include "job/JobSettings.h"
#include "link/SerialPort.h"
#include "machine/GrblProbeRun.h"
#include "support/FakeUi.h"
#include "support/GrblSimulator.h"
#include "support/TempDir.h"

namespace orvane::testing {

// A pocket's outline at Z -0.5 around the whole area.
inline constexpr std::string_view kProbedProgram =
    "G21\nG0 X0 Y0 Z5\nG1 Z-0.5 F100\nG1 X30\nG1 Y30\nG1 X0\nG1 Y0\nG0 Z5\nM2\n";

inline ProgramExtent ProbedProgramExtent() {
  ProgramExtent extent;
  extent.min = {0, 0, -0.5};
  extent.max = {30, 30, 5};
  extent.cutMin = {0, 0, -0.5};
  extent.cutMax = {30, 30, -0.5};
  extent.firstCutZ = -0.5;
  extent.cutsKnown = true;
  return extent;
}

inline JobSettings MakeProbeJob(const std::string& dir) {
  JobSettings job = MakeStartJob(dir);
  job.xStart = 0;
  job.yStart = 0;
  job.xEnd = 30;
  job.yEnd = 30;
  job.xPoints = 4;
  job.yPoints = 4;
  job.xOffset = 1.5;
  job.yOffset = -2;
  job.probeClearance = 2;
  job.probeCalibration = 0;
  job.probeDepth = 4;
  job.probeFeed = 100;
  job.autoRun = false;
  job.controller = ProbeController::kGrbl;
  return job;
}

// Tells of the run and cancels it when asked to, recording what it heard.
class RecordingObserver : public ProbeRunObserver {
 public:
  bool StopRequested() override { return stop.load(); }
  void Said(std::string_view text) override { said.emplace_back(text); }
  void PointMeasured(const MeasuredPoint& point) override {
    points.push_back(point);
    if (onPoint) onPoint(point);
  }

  std::atomic<bool> stop{false};
  std::function<void(const MeasuredPoint&)> onPoint;
  std::vector<std::string> said;
  std::vector<MeasuredPoint> points;
};

// Timings for a busy machine: generous waits, a quick start on a port that brings no
// banner of its own.
inline GrblTimings TestTimings() {
  GrblTimings timings;
  timings.bannerWait = std::chrono::milliseconds(300);
  timings.silenceLimit = std::chrono::milliseconds(10000);
  timings.resetWait = std::chrono::milliseconds(10000);
  timings.holdWait = std::chrono::milliseconds(10000);
  return timings;
}

// The simulator over `surface`, the probe cycles `failing` never touching.
inline SimulatorOptions OnSurface(std::string surface, std::string failing = {},
                                  double timeFactor = 100) {
  SimulatorOptions options;
  options.surface = std::move(surface);
  options.failingCycles = std::move(failing);
  options.timeFactor = timeFactor;
  return options;
}

// Public, for the table cases that arrange a run through it.
class GrblSimulatorTest : public ::testing::Test {
 public:
  void SetUp() override {
    if (const std::optional<std::string> why = GrblSimulator::Unavailable()) GTEST_SKIP() << *why;
    WriteFileBytes(programPath, kProbedProgram);
  }

  void StartSimulator(const SimulatorOptions& options) {
    simulator = std::make_unique<GrblSimulator>(dir.path(), options);
  }

  std::unique_ptr<SerialPort> OpenPort() {
    std::string error;
    std::unique_ptr<SerialPort> port = SerialPort::Open(simulator->port(), kDefaultBaud, error);
    EXPECT_NE(port, nullptr) << error;
    return port;
  }

  // The Probe command over `link` (the simulator's port when none is given).
  ProbeOutcome Probe(const ZeroSteps& steps, bool resume = false, ByteLink* link = nullptr,
                     const GrblTimings& timings = TestTimings()) {
    std::unique_ptr<SerialPort> port;
    if (link == nullptr) {
      port = OpenPort();
      if (port == nullptr) return {};
      link = port.get();
    }
    ProbeRequest request;
    request.steps = steps;
    request.resume = resume;
    request.port = simulator->port();
    request.timings = timings;
    return ProbeCommand(job, ProbedProgramExtent(), programPath, *link, request, ui, &observer);
  }

  TempDir dir;
  JobSettings job = MakeProbeJob(dir.path());
  std::string programPath = dir.File("pocket.nc");
  FakeUi ui;
  RecordingObserver observer;
  std::unique_ptr<GrblSimulator> simulator;
};

// Set zero where the tool stands, Z by touching off: what a job with no homing starts with.
inline ZeroSteps ZeroHereAndTouchOff(double plate = 0) {
  ZeroSteps steps;
  steps.setZero = true;
  steps.touchOff = true;
  steps.plate = plate;
  return steps;
}

}  // namespace orvane::testing
