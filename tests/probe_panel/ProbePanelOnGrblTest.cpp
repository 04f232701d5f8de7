// The Probe panel's logic driven through a fake view against the real grbl 1.1 firmware:
// connecting and the state line kept up to date, jogging, a probing run refused before
// any move, a probe that fails shown with its stop and resumed, a run cancelled, homing
// offered only where it is on (and a jog grbl refuses while locked), and a LinuxCNC job
// refused at Probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelOnGrbl.h"
#include "probing/ProbeWalk.h"
#include "probing/ScanResults.h"
#include "support/TextLines.h"

namespace orvane::app::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every point of scan.csv, in the walk's order, is the bed under its grid point less the
// work offset (machine mm), within grbl's step (0.004 mm) below it.
void ExpectScanIsTheBed(const std::string& path, const JobSettings& job, const Point3& offset) {
  std::vector<Point3> scan;
  for (const std::string& line : orvane::testing::SplitLines(ReadFileBytes(path))) {
    if (std::optional<Point3> point = ParseProbeResultLine(line)) scan.push_back(*point);
  }
  ASSERT_EQ(scan.size(), 16u);
  for (std::size_t k = 0; k < scan.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    const WalkPoint walked = ProbeWalk(job).Point(static_cast<std::int64_t>(k));
    EXPECT_NEAR(scan[k].x, walked.x, 1e-9);
    EXPECT_NEAR(scan[k].y, walked.y, 1e-9);
    const double expected = TiltedBed(walked.x + offset.x, walked.y + offset.y) - offset.z;
    // The resumed points were measured from a zero set again within a jog's hundredth.
    EXPECT_LE(scan[k].z - expected, 0.0001);
    EXPECT_GE(scan[k].z - expected, -0.0042);
  }
}

TEST_F(PanelOnGrbl, ConnectingShowsTheMachineAndKeepsItsStateLineUpToDate) {
  StartSimulator(OnSurface(kTiltedBed));
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(view.Text(kStatusLine),
            "Connected to grbl on " + simulator->port() + " (Grbl 1.1h ['$' for help]).");
  EXPECT_EQ(view.Text(kMachineStateLine),
            "Idle   MPos X0.000 Y0.000 Z0.000   WPos X0.000 Y0.000 Z0.000   Probe: clear   (mm)");
  EXPECT_EQ(view.Text(kProbeNote),
            "Work zero not known in this connection: home, or set zero (X, Y) and touch off (Z).");
  EXPECT_EQ(view.Text(kConnectButton), "Disconnect");
  EXPECT_FALSE(view.IsEnabled(kPortList));
  // Homing is off in the simulator's settings ($22=0), and grbl is not locked.
  EXPECT_FALSE(view.IsEnabled(kHomeButton));
  EXPECT_FALSE(view.IsEnabled(kUnlockButton));
  for (const int id : {kSetZeroButton, kTouchOffButton, kJogXPlusButton, kProbeButton}) {
    EXPECT_TRUE(view.IsEnabled(id)) << id;
  }

  // A jog of 10 along X, then of 1 down in Z: the state line follows while grbl moves and
  // where it ends, from the status asked for while nothing else is at work.
  view.SetCurSel(kJogStepList, 3);
  panel.OnJog('X', 1);
  ASSERT_TRUE(Settled());
  view.SetCurSel(kJogStepList, 2);
  panel.OnJog('Z', -1);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(view.seen.empty()) << Seen();
  ASSERT_TRUE(Until([this] {
    return view.Text(kMachineStateLine).rfind("Idle   MPos X10.000 Y0.000 Z-1.000 ", 0) == 0;
  })) << view.Text(kMachineStateLine);
  // The bed lies at -0.9 there: the probe touches it.
  EXPECT_TRUE(Has(view.Text(kMachineStateLine), "Probe: triggered"))
      << view.Text(kMachineStateLine);

  // Set zero there: the work position starts from it, and the note says what is left.
  panel.OnSetZero();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(view.Text(kStatusLine), "X and Y zero set where the tool stands (G10 L20 P1 X0 Y0).");
  EXPECT_EQ(view.Text(kProbeNote), "Work zero: X and Y set; Z not yet (touch off).");
  ASSERT_TRUE(Until([this] {
    return Has(view.Text(kMachineStateLine), "WPos X0.000 Y0.000 Z-1.000");
  })) << view.Text(kMachineStateLine);

  panel.OnConnect();
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(panel.connected());
  EXPECT_EQ(view.Text(kMachineStateLine), "Not connected");
  EXPECT_EQ(view.Text(kConnectButton), "Connect");
  EXPECT_FALSE(view.IsEnabled(kProbeButton));
  EXPECT_TRUE(view.IsEnabled(kPortList));
  EXPECT_TRUE(view.seen.empty()) << Seen();
}

TEST_F(PanelOnGrbl, ProbingIsRefusedBeforeAnyMoveWhereItMustNotStart) {
  struct Case {
    const char* name;
    std::function<void(PanelOnGrbl&)> before;  // what the operator did after connecting
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the work zero not known", [](PanelOnGrbl&) {},
       "Nothing was probed: the work zero is not known in this connection."},
      // The zero set, then the probe jogged down onto the work.
      {"the probe touching the work",
       [](PanelOnGrbl& test) {
         ASSERT_NO_FATAL_FAILURE(test.SetZeroAndTouchOff());
         const Point3 at = test.MachinePosition();
         ASSERT_NO_FATAL_FAILURE(test.JogTo({at.x, at.y, at.z - 3}));
       },
       "Nothing was probed: the probe input is triggered (Pn:P) before the first probing move."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.seen.clear();
    StartSimulator(OnSurface(kTiltedBed));
    WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
    ASSERT_TRUE(Until([this] {
      const auto& status = panel.picture().status;
      return status && status->state == GrblState::kIdle;
    }));
    view.seen.clear();
    const Point3 before = MachinePosition();
    const std::size_t probesBefore = simulator->Probes().size();

    panel.OnProbe();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(view.seen.size(), 3u) << Seen();
    EXPECT_EQ(view.seen[0].rfind("probe progress: Probing pocket.nc with grbl on ", 0), 0u);
    EXPECT_EQ(view.seen[1], "probe progress ended");
    EXPECT_EQ(view.seen[2].rfind("message: Probing Refused.\n" + c.reason, 0), 0u) << view.seen[2];
    EXPECT_TRUE(view.probeProgress->points.empty());
    EXPECT_EQ(view.Text(kStatusLine).rfind("Probing Refused. " + c.reason, 0), 0u);
    // Nothing moved, nothing probed, scan.csv as it was; the connection stays.
    ASSERT_TRUE(Until([this] { return panel.picture().status.has_value(); }));
    const Point3 after = MachinePosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(simulator->Probes().size(), probesBefore);
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
    EXPECT_TRUE(panel.connected());
    panel.OnConnect();
    ASSERT_TRUE(Settled());
    simulator.reset();
  }
}

TEST_F(PanelOnGrbl, AProbeThatFailsIsShownWithItsStopAndTheRunResumes) {
  // Cycle 1 touches off; points 1 and 2 are cycles 2 to 5, a seek and a slow touch each;
  // point 3's seek never touches.
  StartSimulator(OnSurface(kTiltedBed, "6"));
  WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(SetZeroAndTouchOff());
  const Point3 zeroAt = MachinePosition();
  view.seen.clear();

  panel.OnProbe();
  ASSERT_TRUE(Settled());
  // The two points measured filled in; the third is none.
  ASSERT_TRUE(view.probeProgress.has_value());
  EXPECT_TRUE(view.probeProgress->ended);
  EXPECT_EQ(view.probeProgress->start.columns, 4);
  EXPECT_EQ(view.probeProgress->start.rows, 4);
  ASSERT_EQ(view.probeProgress->points.size(), 2u);
  EXPECT_EQ(view.probeProgress->points.count({0, 0}), 1u);
  EXPECT_EQ(view.probeProgress->points.count({0, 1}), 1u);
  EXPECT_EQ(view.probeProgress->texts.back().rfind("Point 2 of 16 (column 1, row 2): Z ", 0), 0u)
      << view.probeProgress->texts.back();
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << Seen();
  const std::string& fault = messages.front();
  EXPECT_EQ(fault.rfind("Probing Stopped.\nProbe 3 of 16 (column 1, row 3, at X-1.5000 Y22.0000) "
                        "failed: ALARM:5",
                        0),
            0u)
      << fault;
  // What the stop did and read back, and what to do before the machine moves again.
  EXPECT_TRUE(Has(fault, "Feed hold sent")) << fault;
  EXPECT_TRUE(Has(fault, "now reads Alarm")) << fault;
  EXPECT_TRUE(Has(fault, "grbl stays in Alarm until it is homed ($H) or unlocked ($X)")) << fault;
  EXPECT_TRUE(Has(fault, "2 of 16 points measured, kept in")) << fault;
  EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
  // The reset cleared the zero; grbl is locked: Unlock and Resume are offered.
  EXPECT_TRUE(InAlarm(panel.picture()));
  EXPECT_TRUE(Has(view.Text(kMachineStateLine), "Alarm")) << view.Text(kMachineStateLine);
  EXPECT_EQ(view.Text(kProbeNote).rfind("Work zero not known in this connection", 0), 0u);
  EXPECT_TRUE(view.IsEnabled(kUnlockButton));
  EXPECT_TRUE(view.IsEnabled(kResumeButton));

  // Unlock asks first, saying why grbl locked; declined, nothing is sent.
  panel.OnUnlock();
  ASSERT_TRUE(Settled());
  ASSERT_EQ(view.seen.size(), 1u) << Seen();
  EXPECT_EQ(view.seen[0].rfind("question: Unlock grbl ($X)?\ngrbl is locked in Alarm by "
                               "ALARM:5 (grbl: probe fail",
                               0),
            0u)
      << view.seen[0];
  EXPECT_TRUE(InAlarm(panel.picture()));
  view.answers["Unlock grbl ($X)?"] = true;
  view.seen.clear();
  panel.OnUnlock();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Has(view.Text(kStatusLine), "unlocked ($X) as asked")) << view.Text(kStatusLine);
  ASSERT_TRUE(Until([this] { return !InAlarm(panel.picture()); }));

  // Back to where the zero was set, by the jog buttons, the zero set there again as
  // before; the resumed run probes point 2 again, then the rest.
  ASSERT_NO_FATAL_FAILURE(JogTo(zeroAt));
  ASSERT_NO_FATAL_FAILURE(SetZeroAndTouchOff());
  view.seen.clear();
  panel.OnResume();
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(TakeMessages().empty()) << Seen();
  EXPECT_EQ(view.probeProgress->start.activity.rfind("Resuming the probing of pocket.nc", 0), 0u);
  EXPECT_EQ(view.probeProgress->points.size(), 16u);
  EXPECT_TRUE(Has(view.toolTips[kStatusLine], "probed again, reads Z"))
      << view.toolTips[kStatusLine];
  EXPECT_EQ(view.Text(kStatusLine).rfind("16 probe results written to scan.csv", 0), 0u)
      << view.Text(kStatusLine);
  // The height map shows the new results.
  ASSERT_FALSE(view.surfacesShown.empty());
  EXPECT_TRUE(view.surfacesShown.back());
  EXPECT_FALSE(FileExists(dir.File("probe-points.csv")));
  EXPECT_FALSE(view.IsEnabled(kResumeButton));
  ASSERT_TRUE(panel.picture().workOffset.has_value());
  ExpectScanIsTheBed(dir.File("scan.csv"), logic.job(), *panel.picture().workOffset);
}

TEST_F(PanelOnGrbl, CancelStopsGrblSafelyAndKeepsScanCsv) {
  StartSimulator(OnSurface(kTiltedBed));
  WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(SetZeroAndTouchOff());
  view.seen.clear();

  panel.OnProbe();
  ASSERT_TRUE(
      Until([this] { return view.probeProgress && view.probeProgress->points.size() >= 3; }));
  view.probeProgress->start.onCancel();  // the progress's Cancel, as the operator presses it
  EXPECT_EQ(view.probeProgress->texts.back(),
            "Stopping grbl safely: a feed hold, then a soft reset...");
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(view.probeProgress->ended);
  EXPECT_LT(view.probeProgress->points.size(), 16u);
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Probing Stopped.\nCancelled while Orvane waited for ", 0), 0u)
      << messages[0];
  EXPECT_TRUE(Has(messages[0], "Feed hold sent")) << messages[0];
  EXPECT_TRUE(Has(messages[0], "grbl restarted and now reads")) << messages[0];
  EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
  // The points measured are kept for Resume; the reset took the zero with it.
  EXPECT_TRUE(view.IsEnabled(kResumeButton));
  EXPECT_FALSE(panel.picture().zero.Known());
  EXPECT_TRUE(panel.connected());
}

TEST_F(PanelOnGrbl, APanelTakenDownMidRunStopsGrblSafelyFirst) {
  StartSimulator(OnSurface(kTiltedBed));
  WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
  // A panel of its own, so that it can go while the fixture's stays.
  auto going = std::make_unique<ProbePanelLogic>(view, logic);
  going->OnInitDialog();
  going->setTimings(orvane::testing::TestTimings());
  const auto settled = [&] { return view.RunPostedUntil([&] { return !going->busy(); }); };
  view.SetItemText(kPortList, simulator->port());
  going->OnConnect();
  ASSERT_TRUE(settled());
  going->OnSetZero();
  ASSERT_TRUE(settled());
  going->OnTouchOff();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(going->picture().zero.Known()) << Seen();
  going->OnProbe();
  ASSERT_TRUE(view.RunPostedUntil(
      [&] { return view.probeProgress && view.probeProgress->points.size() >= 2; }));
  // As the window goes: what the machine's thread posts from now on is never delivered.
  going.reset();
  const std::string log = ReadFileBytes(dir.File("probe-log.txt"));
  EXPECT_TRUE(Has(log, "(Orvane: stopping: feed hold, soft reset)")) << log;
  EXPECT_TRUE(Has(log, "Grbl 1.1h")) << "no restart after the soft reset:\n" << log;
  EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
  const std::size_t kept =
      orvane::testing::SplitLines(ReadFileBytes(dir.File("probe-points.csv"))).size();
  EXPECT_GE(kept, 2u);
  EXPECT_LT(kept, 16u);
  // grbl stands still after the reset: two status reports, each from a connection of its
  // own, agree.
  const GrblStatusReport first =
      orvane::testing::OperatorSends(simulator->port(), {}, orvane::testing::TestTimings());
  const GrblStatusReport second =
      orvane::testing::OperatorSends(simulator->port(), {}, orvane::testing::TestTimings());
  ASSERT_TRUE(first.machinePosition && second.machinePosition);
  EXPECT_EQ(first.machinePosition->z, second.machinePosition->z);
  EXPECT_NE(first.state, GrblState::kRun);
}

TEST_F(PanelOnGrbl, HomeIsOfferedWhereHomingIsOnAndAFailedHomingIsShown) {
  // Homing on: grbl starts locked in Alarm from its next power-up. The simulator has no
  // limit switch, so the search ends in ALARM:9.
  StartSimulator(OnSurface(kTiltedBed));
  orvane::testing::OperatorSends(simulator->port(), {"$22=1"}, orvane::testing::TestTimings());
  simulator.reset();
  SimulatorOptions again = OnSurface(kTiltedBed);
  again.keepSettings = true;
  StartSimulator(again);
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_TRUE(view.IsEnabled(kHomeButton));
  EXPECT_TRUE(view.IsEnabled(kUnlockButton));
  EXPECT_TRUE(Has(view.Text(kMachineStateLine), "Alarm")) << view.Text(kMachineStateLine);

  // A jog while locked: grbl refuses it, nothing moved, and nothing needs stopping.
  panel.OnJog('X', 1);
  ASSERT_TRUE(Settled());
  std::vector<std::string> refused = TakeMessages();
  ASSERT_EQ(refused.size(), 1u) << Seen();
  EXPECT_EQ(refused[0].rfind("grbl refused the jog \"$J=G91 G21 X1.0000 F500.0000\": error:", 0),
            0u)
      << refused[0];
  EXPECT_TRUE(Has(refused[0], "Nothing moved.")) << refused[0];
  EXPECT_FALSE(Has(refused[0], "Feed hold")) << refused[0];
  EXPECT_TRUE(InAlarm(panel.picture()));

  panel.OnUnlock();
  ASSERT_EQ(view.seen.size(), 1u);
  EXPECT_TRUE(Has(view.seen[0],
                  "grbl is locked in Alarm since its start (grbl: '$H'|'$X' to "
                  "unlock): homing is on, and grbl waits to be homed."))
      << view.seen[0];
  view.seen.clear();

  panel.OnHome();
  ASSERT_TRUE(Settled());
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u) << Seen();
  EXPECT_TRUE(Has(messages[0], "ALARM:9 (grbl: homing fail")) << messages[0];
  EXPECT_TRUE(Has(messages[0], "\"$H\"")) << messages[0];
  EXPECT_TRUE(Has(messages[0], "Feed hold sent")) << messages[0];
  EXPECT_FALSE(panel.picture().zero.homed);
  EXPECT_TRUE(simulator->Probes().empty());
}

TEST_F(PanelOnGrbl, ALinuxCncJobIsNotProbedLive) {
  StartSimulator(OnSurface(kTiltedBed));
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(SetZeroAndTouchOff());
  view.SetCurSel(kControllerList, 1);  // LinuxCNC (G38.2)
  logic.OnControllerChanged();
  panel.OnControllerChanged();
  EXPECT_EQ(view.Text(kProbeNote).rfind("LinuxCNC runs the probing program and logs the points", 0),
            0u);
  const std::size_t probesBefore = simulator->Probes().size();
  view.seen.clear();
  panel.OnProbe();
  ASSERT_TRUE(Settled());
  ASSERT_EQ(view.seen.size(), 1u) << Seen();
  EXPECT_EQ(view.seen[0],
            "message: Probing Refused.\nA live probing run speaks to grbl; the job's controller "
            "is LinuxCNC (G38.2). A LinuxCNC machine runs its probing program itself and logs "
            "the points (Map).");
  EXPECT_EQ(simulator->Probes().size(), probesBefore);
}

}  // namespace
}  // namespace orvane::app::testing
