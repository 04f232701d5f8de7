// The main dialog's logic driven through a fake view, without widgets or a QApplication:
// what start-up shows, the order in which the operator sees boxes, the busy cursor and a
// command's progress, what the status line says, and which segment file the preview
// loads after each command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FakeDialogView.h"
#include "logic/DialogLogic.h"
#include "preview/SegmentFile.h"
#include "probing/ProbeController.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::TempDir;
using orvane::testing::WriteFileBytes;

// A pocket outline with an arc: X 10 to 40, Y 5 to 35.
constexpr std::string_view kProgram =
    "G21\n"
    "G0 X10 Y5 Z2\n"
    "G1 Z-0.5 F200\n"
    "G1 X40\n"
    "G2 X40 Y35 I0 J15\n"
    "G1 X10\n"
    "G1 Y5\n"
    "G0 Z2\n";

// The probe area is the program's extent, the outputs go into the program folder.
constexpr std::string_view kSettings =
    "XSTR=10\nYSTR=5\nXEND=40\nYEND=35\nXSEL=0\nYSEL=0\nARUN=0\nPCAL=1\nSVER=2\n";

// Results for the 4 x 4 grid over the program's extent in the probing program's order,
// rising along X from 1.0 to 1.03; `chip` raises the point of the second column and row.
std::string ScanResults(double chip = 0.0) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    for (int step = 0; step < 4; ++step) {
      const int j = i % 2 == 0 ? step : 3 - step;
      AppendFixed(text, 10.0 + 10.0 * i, 4);
      text += ',';
      AppendFixed(text, 5.0 + 10.0 * j, 4);
      text += ',';
      AppendFixed(text, 1.0 + 0.01 * i + (i == 1 && j == 1 ? chip : 0.0), 4);
      text += '\n';
    }
  }
  return text;
}

std::size_t RecordsIn(const std::string& path) {
  SegmentData data;
  EXPECT_TRUE(LoadSegmentFile(path, data)) << path;
  return data.records.size();
}

// A dialog's logic in a fresh program folder, with the fake view in front of it.
struct Session {
  // Starts the logic with `settings` as the folder's SETTINGS.SAV (none when empty) and
  // the program lid.nc beside it.
  explicit Session(std::string_view settings = kSettings) {
    if (!settings.empty()) WriteFileBytes(File("SETTINGS.SAV"), settings);
    WriteFileBytes(File("lid.nc"), kProgram);
    logic.OnInitDialog(folder.path());
  }

  std::string File(std::string_view name) const { return folder.File(name); }

  // What the operator does: types into a field and leaves it.
  void TypeAndLeave(int id, std::string_view text) {
    view.texts[id] = std::string(text);
    logic.OnFieldChanged();
  }

  TempDir folder;
  FakeDialogView view;
  DialogLogic logic{view};
};

TEST(DialogLogicTest, StartUpShowsTheJobAndFitsTheCalibrationToTheStoredController) {
  struct Case {
    const char* name;
    std::string_view settings;
    const char* calibrationShown;
    const char* statusStart;  // "" for an empty status line
  };
  const Case cases[] = {
      {"no settings file", "", "1.0000", ""},
      {"LinuxCNC stored with the probe cycle's calibration", "CTRL=1\nPCAL=1\nSVER=2\n", "0.0000",
       "Probe Calibration set to 0 for LinuxCNC (G38.2)"},
      {"grbl stored with a calibration of its own", "CTRL=2\nPCAL=0.5\nSVER=2\n", "0.5000", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(c.settings);
    FakeDialogView& view = session.view;

    EXPECT_TRUE(session.logic.startupComplete());
    EXPECT_EQ(session.logic.job().programDir, session.folder.path());
    EXPECT_EQ(view.Text(kCalibrationField), c.calibrationShown);
    const std::string status = view.Text(kStatusLine);
    EXPECT_EQ(status.rfind(c.statusStart, 0), 0u) << status;
    EXPECT_EQ(status.empty(), std::string_view(c.statusStart).empty()) << status;
    EXPECT_EQ(view.toolTips[kStatusLine], status);

    for (int id : {kXPointsList, kYPointsList}) {
      ASSERT_EQ(view.lists[id].entries.size(), 199u);
      EXPECT_EQ(view.lists[id].entries.front(), (std::pair<std::string, int>{"2", 2}));
      EXPECT_EQ(view.lists[id].entries.back(), (std::pair<std::string, int>{"200", 200}));
      EXPECT_EQ(view.GetItemText(id, kMaxItemText), "4");
    }
    EXPECT_EQ(view.lists[kControllerList].entries.size(),
              static_cast<std::size_t>(kProbeControllerCount));
    EXPECT_EQ(view.toolTips[kCalibrationField], kCalibrationNote);
    EXPECT_EQ(view.Text(kTotalField), "16");
    EXPECT_EQ(view.Text(kXMaxField), "0.0000");
    EXPECT_TRUE(view.IsChecked(kModalCheck));
    EXPECT_TRUE(view.seen.empty());  // start-up asks nothing
  }
}

TEST(DialogLogicTest, SettingsAreSavedOnceAndOnlyAfterStartUp) {
  TempDir folder;
  FakeDialogView view;
  {
    // Before start-up the job has no program folder: a save would land in the current one.
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    DialogLogic neverStarted(view);
    neverStarted.OnDestroy();  // its empty fields must not replace the stored settings
    std::filesystem::current_path(current);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  DialogLogic logic(view);
  logic.OnInitDialog(folder.path());
  view.texts[kXStartField] = "12.5";  // typed, never left
  logic.OnDestroy();
  const std::string saved = ReadFileBytes(folder.File("SETTINGS.SAV"));
  EXPECT_NE(saved.find("\nXSTR=12.5000\n"), std::string::npos) << saved;

  view.texts[kXStartField] = "20";
  logic.OnDestroy();
  EXPECT_EQ(ReadFileBytes(folder.File("SETTINGS.SAV")), saved);
}

// Each box waits with the busy cursor up and the progress dialog away; a file dialog
// comes before the busy cursor; Map reads no program worth a progress dialog; Cancel in
// the progress dialog stops Run before it writes.
TEST(DialogLogicTest, WhatTheOperatorSeesWhileACommandWorks) {
  struct Case {
    const char* name;
    std::function<void(Session&)> prepare;
    std::function<void(DialogLogic&)> act;
    std::vector<std::string> seen;  // each box by its first line: the rest names files
  };
  const Case cases[] = {
      {"Browse, asking to adopt the extent",
       [](Session& s) {
         s.TypeAndLeave(kXEndField, "25");
         s.view.programToChoose = s.File("lid.nc");
       },
       [](DialogLogic& logic) { logic.OnBrowse(); },
       {"file dialog: program in FOLDER", "busy", "progress: Scanning lid.nc", "progress hidden",
        "question: Use Min/Max values for probe Start/End positions?", "progress ended",
        "not busy"}},
      {"Run, declining results with a chip under the probe",
       [](Session& s) {
         s.view.texts[kPathField] = s.File("lid.nc");
         WriteFileBytes(s.File("scan.csv"), ScanResults(0.8));
       },
       [](DialogLogic& logic) { logic.OnRun(); },
       {"busy", "progress: Compensating lid.nc", "progress hidden",
        "question: scan.csv does not look like this job's surface:", "progress ended",
        "message: CSV File Error.", "not busy"}},
      {"Run cancelled while it reads",
       [](Session& s) {
         std::string program = "G21\nG0 X10 Y5 Z2\nG1 Z-0.5 F200\n";
         for (int pass = 0; pass < 200; ++pass)
           program += pass % 2 ? "G1 X10 Y5\n" : "G1 X40 Y35\n";
         WriteFileBytes(s.File("lid.nc"), program + "G0 Z2\n");
         WriteFileBytes(s.File("scan.csv"), ScanResults());
         s.view.programToChoose = s.File("lid.nc");
         s.logic.OnBrowse();
         s.view.cancelAtReport = s.view.progressReports + 1;
       },
       [](DialogLogic& logic) { logic.OnRun(); },
       {"busy", "progress: Compensating lid.nc", "progress ended", "not busy"}},
      {"Map of a program typed, not scanned, declined",
       [](Session& s) { s.view.texts[kPathField] = s.File("lid.nc"); },
       [](DialogLogic& logic) { logic.OnMap(); },
       {"busy", "question: Min/Max values are differnt from Start/End positions. Map anyway?",
        "message: Map File Creation Failed.", "not busy"}},
      {"Import of a log for a program that cannot be read",
       [](Session& s) {
         s.view.texts[kPathField] = s.File("gone.nc");
         s.view.resultsToChoose = s.File("console.log");
       },
       [](DialogLogic& logic) { logic.OnImportLog(); },
       {"file dialog: results in FOLDER", "busy", "message: Probe Log Import Failed.", "not busy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    c.prepare(session);
    session.view.seen.clear();

    c.act(session.logic);

    std::vector<std::string> seen;
    for (const std::string& event : session.view.seen) {
      std::string line = event.substr(0, event.find('\n'));
      if (const std::size_t at = line.find(session.folder.path()); at != std::string::npos) {
        line.replace(at, session.folder.path().size(), "FOLDER");
      }
      seen.push_back(line);
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(session.view.busyDepth, 0);
    // Not one of these commands wrote its program.
    EXPECT_FALSE(FileExists(session.File("lid_RUN.nc")));
    EXPECT_FALSE(FileExists(session.File("lid_MAP.nc")));
  }
}

TEST(DialogLogicTest, TheStatusLineSaysWhatTheCommandDid) {
  Session session;
  FakeDialogView& view = session.view;
  const std::string gone = session.File("gone/lid.nc");
  view.programToChoose = gone;
  session.logic.OnBrowse();
  // A program that cannot be read: the status line says so, without a message.
  EXPECT_EQ(view.Text(kStatusLine), "Could not read " + gone);
  EXPECT_EQ(view.Text(kPathField), gone);
  EXPECT_EQ(session.logic.job().lastDir, session.File("gone"));
  EXPECT_EQ(std::count_if(view.seen.begin(), view.seen.end(),
                          [](const std::string& event) { return event.starts_with("message"); }),
            0);

  // A failed command leaves no success on the status line.
  view.programToChoose = session.File("lid.nc");
  session.logic.OnBrowse();
  ASSERT_EQ(view.Text(kStatusLine).rfind("Scanned lid.nc: ", 0), 0u) << view.Text(kStatusLine);
  session.logic.OnRun();
  EXPECT_EQ(view.Text(kStatusLine), "");
  EXPECT_EQ(view.seen.end()[-2].rfind("message: Can't Open SCAN.CSV.\n", 0), 0u)
      << view.seen.end()[-2];

  // After a Run, the status line's tooltip holds the whole report below its text.
  WriteFileBytes(session.File("scan.csv"), ScanResults());
  session.logic.OnRun();
  const std::string status = view.Text(kStatusLine);
  EXPECT_EQ(status.rfind("Wrote lid_RUN.nc: ", 0), 0u) << status;
  const std::string& tip = view.toolTips[kStatusLine];
  EXPECT_EQ(tip.rfind(status + "\n\n", 0), 0u) << tip;
  EXPECT_GT(tip.size(), status.size() + 2) << tip;
}

// The probing program's machine time is shown before Map, and follows the seek feed, the
// single touch and the controller; the seek feed and the choice of touch are kept.
TEST(DialogLogicTest, TheProbingTimeFollowsTheSeekAndTheTouchesAndMapSaysIt) {
  Session session(
      "XSTR=10\nYSTR=5\nXEND=40\nYEND=35\nXPTS=16\nYPTS=12\nARUN=0\nCTRL=2\n"
      "PCAL=0\nSUNT=0\nSVER=2\n");
  FakeDialogView& view = session.view;
  EXPECT_EQ(view.Text(kSeekFeedField), "60.0000");
  EXPECT_FALSE(view.IsChecked(kSingleTouchCheck));
  // Worked by hand: 193 touches (192 points and the first again), each a seek of 2 at F60
  // (2 s), 0.2 back up and 2 up again at F1000 (0.132 s) and the touch of 0.2 at F10 (1.2
  // s); 540 across at F1000 (510 over the grid, 30 back to the first point): 675.5 s.
  EXPECT_EQ(view.Text(kProbeTimeField), "about 11 min 15 s");
  session.TypeAndLeave(kSeekFeedField, "30");
  EXPECT_EQ(session.logic.job().seekFeed, 30);
  EXPECT_EQ(view.Text(kProbeTimeField), "about 17 min 41 s");  // 2 s more a seek
  session.TypeAndLeave(kSeekFeedField, "60");
  view.checks[kSingleTouchCheck] = true;
  session.logic.OnSingleTouch();
  EXPECT_TRUE(session.logic.job().singleTouch.get());
  const std::string single = view.Text(kProbeTimeField);
  EXPECT_EQ(single, "about 39 min 32 s");  // 193 slow touches of 2 at F10 (12 s), the rapids

  view.programToChoose = session.File("lid.nc");
  session.logic.OnBrowse();
  session.logic.OnMap();
  EXPECT_NE(view.Text(kStatusLine).find("; machine time " + single + " (distances over feeds"),
            std::string::npos)
      << view.Text(kStatusLine);
  EXPECT_EQ(ReadFileBytes(session.File("lid_MAP.nc")).find("G91"), std::string::npos);

  // The probe cycle's own moves are the controller's: no time is told for them.
  view.lists[kControllerList].selection = 0;
  session.logic.OnControllerChanged();
  EXPECT_EQ(view.Text(kProbeTimeField), "the controller's own");

  session.logic.OnDestroy();
  const std::string saved = ReadFileBytes(session.File("SETTINGS.SAV"));
  EXPECT_NE(saved.find("\nSEEK=60.0000\nLTCH=0.2000\nTUCH=1\n"), std::string::npos) << saved;
}

TEST(DialogLogicTest, ThePreviewLoadsTheFileOfEachCommandAndButton) {
  Session session;
  FakeDialogView& view = session.view;
  DialogLogic& logic = session.logic;
  view.programToChoose = session.File("lid.nc");
  logic.OnBrowse();
  EXPECT_EQ(view.modesShown, std::vector<ViewMode>{ViewMode::kOriginal});
  EXPECT_EQ(logic.segmentData().records.size(), RecordsIn(session.File("DRAWOG.TMP")));
  EXPECT_EQ(view.surfacesShown, std::vector<bool>{false});  // no scan.csv yet
  const int repaints = view.repaints;
  EXPECT_GE(repaints, 1);

  WriteFileBytes(session.File("scan.csv"), ScanResults());
  logic.OnRun();
  EXPECT_EQ(view.modesShown.back(), ViewMode::kModified);
  EXPECT_EQ(logic.segmentData().records.size(), RecordsIn(session.File("DRAWNG.TMP")));
  EXPECT_EQ(view.surfacesShown, (std::vector<bool>{false, true}));
  ASSERT_NE(view.surface, nullptr);
  EXPECT_NEAR(view.surface->range().highest, 0.03, 1e-9);  // the calibration taken off
  EXPECT_GT(view.repaints, repaints);

  logic.OnViewMode(ViewMode::kMapData);
  EXPECT_EQ(logic.segmentData().records.size(), 16u);
  EXPECT_TRUE(logic.previewState().showPoints);
  EXPECT_EQ(logic.previewState().zShift, 1.0f);

  // A file that is not there loads nothing: the picture stays, though the mode's view
  // state is taken.
  std::filesystem::remove(session.File("DRAWOG.TMP"));
  const std::size_t modesShown = view.modesShown.size();
  logic.OnViewMode(ViewMode::kOriginal);
  EXPECT_EQ(view.modesShown.size(), modesShown);
  EXPECT_EQ(logic.segmentData().records.size(), 16u);
  EXPECT_FALSE(logic.previewState().showPoints);

  // At the next start with that program, its last Run shows.
  FakeDialogView again;
  DialogLogic restarted(again);
  restarted.OnInitDialog(session.folder.path());
  restarted.OpenProgramAtStart(session.File("lid.nc"));
  EXPECT_EQ(again.modesShown, (std::vector<ViewMode>{ViewMode::kOriginal, ViewMode::kModified}));
  EXPECT_EQ(restarted.segmentData().records.size(), RecordsIn(session.File("DRAWNG.TMP")));
}

}  // namespace
}  // namespace orvane::app::testing
