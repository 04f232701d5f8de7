// The dialog's Probe panel through its real widgets, against the real grbl 1.1 firmware
// (the simulator, built by CTest as for tests/grbl): the port typed in, Connect, jogging
// by button and by key, Set Zero and Touch Off, Probe with its progress filling in the map,
// Run on the new map; and the progress's Cancel stopping grbl safely.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "commands/ImportProbeLog.h"
#include "dialog/ProbeProgress.h"
#include "grbl/ProbeJob.h"
#include "job/Settings.h"
#include "probing/ProbeWalk.h"
#include "probing/ScanResults.h"
#include "support/DialogFixture.h"
#include "support/GrblSimulator.h"
#include "support/TextLines.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::GrblSimulator;
using orvane::testing::OnSurface;
using orvane::testing::ReadFileBytes;
using orvane::testing::WriteFileBytes;

// A tilted bed under the probe, in machine mm.
constexpr const char* kTiltedBed = "-1.0 + 0.01*x - 0.004*y";
double TiltedBed(double x, double y) { return -1.0 + 0.01 * x - 0.004 * y; }

// Long enough for a probing run that a test must wait for; never reached when all is well.
constexpr int kWaitMs = 120000;

class DialogProbeTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    if (const std::optional<std::string> why = GrblSimulator::Unavailable()) GTEST_SKIP() << *why;
    ASSERT_TRUE(SaveSettings(orvane::testing::MakeProbeJob(folder())));
    WriteFileBytes(File("pocket.nc"), orvane::testing::kProbedProgram);
  }

  // The dialog with the program open, connected to a simulator over `surface` that runs
  // `timeFactor` times faster than real time.
  void StartConnected(double timeFactor) {
    simulator_ = std::make_unique<GrblSimulator>(folder(), OnSurface(kTiltedBed, {}, timeFactor));
    StartDialog();
    dialog().OpenProgram(File("pocket.nc"));
    dialog().probePanel().setTimings(orvane::testing::TestTimings());
    // The pseudo-terminal is not listed: the operator types its path.
    QLineEdit* typed = List(kPortList)->lineEdit();
    ASSERT_NE(typed, nullptr);
    QTest::mouseClick(typed, Qt::LeftButton);
    typed->selectAll();
    QTest::keyClick(typed, Qt::Key_Backspace);
    QTest::keyClicks(typed, QString::fromStdString(simulator_->port()));
    Click(kConnectButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return StateLine().rfind("Idle", 0) == 0; }, kWaitMs))
        << StateLine() << "\n"
        << Messages();
  }

  bool Settled() {
    return QTest::qWaitFor([this] { return !dialog().probePanel().busy(); }, kWaitMs);
  }
  void ClickAndSettle(int id) {
    Click(id);
    ASSERT_TRUE(Settled());
  }
  std::string StateLine() const { return Text(kMachineStateLine); }
  std::string Messages() const {
    std::string text;
    for (const std::string& message : services_.messages) text += message + "\n";
    return text;
  }
  // Waits until the state line says grbl rests with its machine position starting so.
  bool RestsAt(const std::string& machinePosition) {
    return QTest::qWaitFor(
        [&] { return StateLine().rfind("Idle   MPos " + machinePosition, 0) == 0; }, kWaitMs);
  }

  std::unique_ptr<GrblSimulator> simulator_;
};

TEST_F(DialogProbeTest, ProbingFillsTheMapAndRunUsesTheNewResults) {
  ASSERT_NO_FATAL_FAILURE(StartConnected(20));
  EXPECT_EQ(Text(kConnectButton), "Disconnect");
  EXPECT_FALSE(dialog().Item(kHomeButton)->isEnabled());  // homing off ($22=0)

  // A jog by button gives that button the focus; then the arrow keys jog, a step a press,
  // and a key held down repeats nothing.
  PickListEntry(kJogStepList, 2);  // 1
  ASSERT_EQ(Text(kJogStepList), "1");
  ClickAndSettle(kJogXPlusButton);
  ASSERT_TRUE(RestsAt("X1.000 Y0.000 Z0.000")) << StateLine();
  QWidget* jogButton = dialog().Item(kJogXPlusButton);
  ASSERT_TRUE(jogButton->hasFocus());
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(jogButton, &held);
  EXPECT_FALSE(dialog().probePanel().busy()) << "an auto-repeated key jogged";
  QTest::keyClick(jogButton, Qt::Key_Up);
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(RestsAt("X1.000 Y1.000 Z0.000")) << StateLine();
  QTest::keyClick(jogButton, Qt::Key_Left);
  ASSERT_TRUE(Settled());
  QTest::keyClick(jogButton, Qt::Key_Down);
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(RestsAt("X0.000 Y0.000 Z0.000")) << StateLine();
  EXPECT_TRUE(jogButton->hasFocus());

  ClickAndSettle(kSetZeroButton);
  TypeAndLeave(kPlateField, "0.5");
  ClickAndSettle(kTouchOffButton);
  EXPECT_EQ(Text(kProbeNote), "Work zero known: X and Y set where the tool stood, Z touched off.");
  ASSERT_TRUE(services_.messages.empty()) << Messages();

  // Probe: the progress is up, modal, and its map fills in point by point.
  Click(kProbeButton);
  std::vector<int> shown;
  bool modal = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (ProbeProgress* progress = dialog().probeProgress()) {
          modal = modal || (progress->isVisible() && progress->isModal());
          const int points = progress->map()->pointsShown();
          if (shown.empty() || shown.back() != points) shown.push_back(points);
        }
        return !dialog().probePanel().busy();
      },
      kWaitMs));
  EXPECT_EQ(dialog().probeProgress(), nullptr);
  EXPECT_TRUE(modal);
  EXPECT_GE(shown.size(), 4u) << "the map did not fill in as the points came";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  ASSERT_TRUE(services_.messages.empty()) << Messages();
  EXPECT_EQ(Text(kStatusLine).rfind("16 probe results written to scan.csv", 0), 0u)
      << Text(kStatusLine);

  // scan.csv: the bed at every grid point less the work zero, touched off 0.5 below the
  // plate's top; the probe stood at machine 0, 0.
  std::vector<Point3> scan;
  for (const std::string& line : orvane::testing::SplitLines(ReadFileBytes(File("scan.csv")))) {
    if (std::optional<Point3> point = ParseProbeResultLine(line)) scan.push_back(*point);
  }
  ASSERT_EQ(scan.size(), 16u);
  const std::optional<Point3>& offset = dialog().probePanel().picture().workOffset;
  ASSERT_TRUE(offset.has_value());
  EXPECT_NEAR(offset->z, TiltedBed(0, 0) - 0.5, 0.0045);
  for (std::size_t k = 0; k < scan.size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    const WalkPoint walked = ProbeWalk(dialog().job()).Point(static_cast<std::int64_t>(k));
    const double expected = TiltedBed(walked.x + offset->x, walked.y + offset->y) - offset->z;
    EXPECT_LE(scan[k].z - expected, 0.00005);
    EXPECT_GE(scan[k].z - expected, -0.00405);
  }

  // The console kept in probe-log.txt, of a connection opened before the run, reads back
  // through the log import as the same results.
  const std::string written = ReadFileBytes(File("scan.csv"));
  const CommandOutcome imported =
      ImportGrblLog(dialog().job(), File("probe-log.txt"), GrblLogOptions{});
  ASSERT_TRUE(imported.succeeded) << imported.failure;
  EXPECT_EQ(ReadFileBytes(File("scan.csv")), written);

  // Run reads the new results: its surface is the probed one.
  ClickAndSettle(kRunButton);
  ASSERT_TRUE(services_.messages.empty()) << Messages();
  ASSERT_NE(dialog().probed(), nullptr);
  const auto [lowest, highest] = std::minmax_element(
      scan.begin(), scan.end(), [](const Point3& a, const Point3& b) { return a.z < b.z; });
  EXPECT_EQ(dialog().probed()->zMin, lowest->z);
  EXPECT_EQ(dialog().probed()->zMax, highest->z);
  EXPECT_TRUE(FileExists(File("pocket_RUN.nc")));
}

TEST_F(DialogProbeTest, CancelInTheProgressStopsGrblSafely) {
  ASSERT_NO_FATAL_FAILURE(StartConnected(20));
  WriteFileBytes(File("scan.csv"), "an earlier scan\n");
  ClickAndSettle(kSetZeroButton);
  ClickAndSettle(kTouchOffButton);
  Click(kProbeButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        ProbeProgress* progress = dialog().probeProgress();
        return progress != nullptr && progress->map()->pointsShown() >= 2;
      },
      kWaitMs));
  QPushButton* cancel = dialog().probeProgress()->cancelButton();
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_EQ(dialog().probeProgress()->textLine()->text(),
            "Stopping grbl safely: a feed hold, then a soft reset...");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(dialog().probeProgress(), nullptr);
  ASSERT_EQ(services_.messages.size(), 1u) << Messages();
  EXPECT_EQ(services_.messages[0].rfind("Probing Stopped.\nCancelled while Orvane waited for ", 0),
            0u)
      << services_.messages[0];
  EXPECT_NE(services_.messages[0].find("Soft reset sent; grbl restarted and now reads"),
            std::string::npos)
      << services_.messages[0];
  EXPECT_EQ(ReadFileBytes(File("scan.csv")), "an earlier scan\n");
  EXPECT_TRUE(dialog().Item(kResumeButton)->isEnabled());
  EXPECT_EQ(Text(kProbeNote).rfind("Work zero not known in this connection", 0), 0u);
}

}  // namespace
}  // namespace orvane::app::testing
