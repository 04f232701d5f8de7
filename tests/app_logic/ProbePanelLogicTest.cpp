// The Probe panel's logic through a fake view, where no grbl is needed: what the panel
// offers before a connection and says with each controller, and connections that cannot
// be made. Against grbl itself: tests/probe_panel.
#include <gtest/gtest.h>

#include <string>

#include "FakeDialogView.h"
#include "logic/DialogLogic.h"
#include "logic/ProbePanelLogic.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::TempDir;
using orvane::testing::WriteFileBytes;

constexpr int kPanelButtons[] = {
    kHomeButton,      kUnlockButton,   kSetZeroButton,   kTouchOffButton,
    kJogXMinusButton, kJogXPlusButton, kJogYMinusButton, kJogYPlusButton,
    kJogZMinusButton, kJogZPlusButton, kProbeButton,     kResumeButton,
};

// The dialog's logic and the panel's in a fresh program folder, the controller `ctrl` as
// SETTINGS.SAV stores it (0 probe cycle, 1 LinuxCNC, 2 grbl).
struct Panel {
  explicit Panel(int ctrl = 2) {
    WriteFileBytes(folder.File("SETTINGS.SAV"), "CTRL=" + std::to_string(ctrl) + "\nSVER=2\n");
    logic.OnInitDialog(folder.path());
    panel.OnInitDialog();
  }

  TempDir folder;
  FakeDialogView view;
  DialogLogic logic{view};
  ProbePanelLogic panel{view, logic};
};

TEST(ProbePanelLogicTest, BeforeAConnectionOnlyTheConnectionCanBeMade) {
  Panel panel;
  FakeDialogView& view = panel.view;
  EXPECT_EQ(view.Text(kMachineStateLine), "Not connected");
  EXPECT_EQ(view.Text(kConnectButton), "Connect");
  for (const int id : {kPortList, kRefreshPortsButton, kBaudList, kConnectButton}) {
    EXPECT_TRUE(view.IsEnabled(id)) << id;
  }
  for (const int id : kPanelButtons) EXPECT_FALSE(view.IsEnabled(id)) << id;
  // grbl 1.1's rate, a step of 1 and the fields' start values.
  EXPECT_EQ(view.GetItemText(kBaudList, kMaxItemText), "115200");
  EXPECT_EQ(view.GetItemText(kJogStepList, kMaxItemText), "1");
  EXPECT_EQ(view.Text(kJogFeedField), "500");
  EXPECT_EQ(view.Text(kPlateField), "0");
  // Nothing connects by itself, and the buttons do nothing without a connection.
  panel.panel.OnProbe();
  panel.panel.OnJog('X', 1);
  panel.panel.OnTouchOff();
  EXPECT_FALSE(panel.panel.busy());
  EXPECT_TRUE(view.seen.empty());
}

TEST(ProbePanelLogicTest, TheNoteSaysWhoRunsTheProbingProgram) {
  struct Case {
    const char* name;
    int storedController;
    int pickedController;  // then picked in the list; -1 for none
    const char* noteStart;
  };
  const Case cases[] = {
      {"grbl", 2, -1, "Connect to grbl to jog, set the work zero and probe the job's grid"},
      {"LinuxCNC", 1, -1,
       "LinuxCNC runs the probing program and logs the points itself: Map writes the program."},
      {"the probe cycle", 0, -1, "The probe cycle's controller runs the probing program itself"},
      {"LinuxCNC picked after grbl", 2, 1, "LinuxCNC runs the probing program"},
      {"grbl picked after LinuxCNC", 1, 2, "Connect to grbl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel panel(c.storedController);
    if (c.pickedController >= 0) {
      panel.view.SetCurSel(kControllerList, c.pickedController);
      panel.logic.OnControllerChanged();
      panel.panel.OnControllerChanged();
    }
    const std::string note = panel.view.Text(kProbeNote);
    EXPECT_EQ(note.rfind(c.noteStart, 0), 0u) << note;
  }
}

TEST(ProbePanelLogicTest, AConnectionThatCannotBeMadeSaysWhyAndLeavesThePanelAsItWas) {
  struct Case {
    const char* name;
    std::string port;  // as typed; "FILE" for a plain file in the program folder
    std::string messageStart;
    std::string messageHas;
  };
  const Case cases[] = {
      {"no port chosen", "", "Choose the serial port grbl is on", ""},
      {"a port that is not there", "/dev/orvane-no-such-port",
       "Cannot connect to grbl on /dev/orvane-no-such-port.\n", "/dev/orvane-no-such-port"},
      {"a file, not a port", "FILE", "Cannot connect to grbl on ", "not a serial port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel panel;
    FakeDialogView& view = panel.view;
    std::string port = c.port;
    if (port == "FILE") {
      port = panel.folder.File("notes.txt");
      WriteFileBytes(port, "not grbl\n");
    }
    view.SetItemText(kPortList, port);
    panel.panel.OnConnect();
    ASSERT_TRUE(view.RunPostedUntil([&] { return !panel.panel.busy(); }));
    ASSERT_EQ(view.seen.size(), 1u);
    const std::string& seen = view.seen.front();
    EXPECT_EQ(seen.rfind("message: " + c.messageStart, 0), 0u) << seen;
    EXPECT_NE(seen.find(c.messageHas), std::string::npos) << seen;
    EXPECT_FALSE(panel.panel.connected());
    EXPECT_EQ(view.Text(kMachineStateLine), "Not connected");
    EXPECT_EQ(view.Text(kConnectButton), "Connect");
    EXPECT_TRUE(view.IsEnabled(kPortList));
    for (const int id : kPanelButtons) EXPECT_FALSE(view.IsEnabled(id)) << id;
  }
}

}  // namespace
}  // namespace orvane::app::testing
