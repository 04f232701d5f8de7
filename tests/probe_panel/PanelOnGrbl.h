// The dialog's logic and the Probe panel's, through a fake view, connected to the real grbl
// 1.1 firmware (the simulator) on a pseudo-terminal: the job of tests/grbl (4 x 4 points
// over 0..30 by 0..30 mm, the probe 1.5 right of and 2 behind the spindle) with its
// program opened as Browse opens it. The machine's thread is real; what it posts reaches
// the panel when a test lets the fake view deliver it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app_logic/FakeDialogView.h"
#include "grbl/GrblOperator.h"
#include "grbl/ProbeJob.h"
#include "job/Settings.h"
#include "logic/DialogLogic.h"
#include "logic/ProbePanelLogic.h"
#include "support/GrblSimulator.h"
#include "support/TempDir.h"

namespace orvane::app::testing {

using orvane::testing::FileExists;
using orvane::testing::GrblSimulator;
using orvane::testing::OnSurface;
using orvane::testing::ReadFileBytes;
using orvane::testing::SimulatorOptions;
using orvane::testing::TempDir;
using orvane::testing::WriteFileBytes;

// A tilted bed under the probe, in machine mm: the simulator's expression and the same.
inline constexpr const char* kTiltedBed = "-1.0 + 0.01*x - 0.004*y";
inline double TiltedBed(double x, double y) { return -1.0 + 0.01 * x - 0.004 * y; }

// Public, for the table cases that arrange a run through it.
class PanelOnGrbl : public ::testing::Test {
 public:
  void SetUp() override {
    if (const std::optional<std::string> why = GrblSimulator::Unavailable()) GTEST_SKIP() << *why;
    ASSERT_TRUE(SaveSettings(orvane::testing::MakeProbeJob(dir.path())));
    WriteFileBytes(programPath, orvane::testing::kProbedProgram);
    logic.OnInitDialog(dir.path());
    panel.OnInitDialog();
    panel.setTimings(orvane::testing::TestTimings());
    logic.OpenProgram(programPath);
    view.seen.clear();
  }

  void StartSimulator(const SimulatorOptions& options) {
    simulator = std::make_unique<GrblSimulator>(dir.path(), options);
  }

  // Delivers what the machine's thread posts until `done` holds.
  bool Until(const std::function<bool()>& done) { return view.RunPostedUntil(done); }
  // Delivers until the task at work has ended.
  bool Settled() {
    return Until([this] { return !panel.busy(); });
  }

  void Connect() {
    view.SetItemText(kPortList, simulator->port());
    panel.OnConnect();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(panel.connected()) << Seen();
  }

  // X and Y zero where the tool stands, Z touched off there, as the operator does it; the
  // probe then rises to the approach height (Z 2 in the job), where grbl comes to rest.
  void SetZeroAndTouchOff() {
    panel.OnSetZero();
    ASSERT_TRUE(Settled());
    panel.OnTouchOff();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(panel.picture().zero.Known()) << Seen();
    ASSERT_TRUE(Until([this] {
      const MachinePicture& picture = panel.picture();
      return picture.status && picture.status->state == GrblState::kIdle && picture.workOffset &&
             std::abs(MachinePosition().z - picture.workOffset->z - 2.0) < 0.0045;
    }));
  }

  // The machine position of the last status report.
  Point3 MachinePosition() const {
    const std::optional<GrblStatusReport>& status = panel.picture().status;
    if (!status || !status->machinePosition) {
      ADD_FAILURE() << "no machine position reported";
      return {};
    }
    return *status->machinePosition;
  }

  // Jogs with the panel's buttons and step list, as the operator does, until the machine
  // stands within a hundredth of `target` (machine mm) on each axis, Z first.
  void JogTo(const Point3& target) {
    const struct {
      char axis;
      double Point3::*value;
    } axes[] = {{'Z', &Point3::z}, {'X', &Point3::x}, {'Y', &Point3::y}};
    for (const auto& axis : axes) {
      for (int step = static_cast<int>(std::size(kJogSteps)) - 1; step >= 0; --step) {
        view.SetCurSel(kJogStepList, step);
        while (true) {
          const double from = MachinePosition().*axis.value;
          const double left = target.*axis.value - from;
          if (std::abs(left) < kJogSteps[step] * 0.5 + 0.004) break;
          const double to = from + (left > 0 ? kJogSteps[step] : -kJogSteps[step]);
          const std::size_t seen = view.seen.size();
          panel.OnJog(axis.axis, left > 0 ? 1 : -1);
          ASSERT_TRUE(Settled());
          ASSERT_EQ(view.seen.size(), seen) << Seen();  // no message: the jog went
          // The step has run once grbl is Idle again where it ends (one motor step).
          ASSERT_TRUE(Until([&] {
            const auto& status = panel.picture().status;
            return status && status->state == GrblState::kIdle &&
                   std::abs(MachinePosition().*axis.value - to) < 0.0045;
          })) << axis.axis
              << " jogged from " << from << " towards " << to;
        }
      }
    }
  }

  // Everything the operator saw, one entry a line, for failure messages.
  std::string Seen() const {
    std::string text;
    for (const std::string& line : view.seen) text += line + "\n";
    return text;
  }

  // The messages shown since the last look, and no more.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> messages;
    for (const std::string& line : view.seen) {
      if (line.rfind("message: ", 0) == 0) messages.push_back(line.substr(9));
    }
    view.seen.clear();
    return messages;
  }

  TempDir dir;
  std::string programPath = dir.File("pocket.nc");
  std::unique_ptr<GrblSimulator> simulator;  // outlives the panel, which closes the port
  FakeDialogView view;
  DialogLogic logic{view};
  ProbePanelLogic panel{view, logic};
};

}  // namespace orvane::app::testing
