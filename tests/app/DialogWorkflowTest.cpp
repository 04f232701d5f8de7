// What the dialog does beyond the buttons' commands: a program opened at start or
// dropped, the preview following Browse and Run, the mouse in the preview, the progress
// dialog with its Cancel, and the status line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog/CommandProgress.h"
#include "dialog/Resources.h"
#include "preview/SegmentFile.h"
#include "support/DialogFixture.h"
#include "support/StandInPreview.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::WriteFileBytes;

// A rectangle from (0, 0) to (60, 40), cut at Z -0.5.
constexpr std::string_view kProgram =
    "G21\n"
    "G0 X0 Y0 Z2\n"
    "G1 Z-0.5 F200\n"
    "G1 X60\n"
    "G1 Y40\n"
    "G1 X0\n"
    "G1 Y0\n"
    "G0 Z2\n";

// A 4 x 4 grid over (0, 0) to (60, 40), flat at 1 (0 once the calibration is taken off).
std::string FlatResults() {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    for (int step = 0; step < 4; ++step) {
      const int j = i % 2 == 0 ? step : 3 - step;
      AppendFixed(text, 20.0 * i, 4);
      text += ',';
      AppendFixed(text, 40.0 / 3 * j, 4);
      text += ",1.0000\n";
    }
  }
  return text;
}

// A program long enough that reading it takes a while: passes across the area, each
// cut by Run into 4,000 pieces.
std::string LongProgram(int passes) {
  std::string text = "G21\nG0 X0 Y0 Z2\nG1 Z-0.5 F200\n";
  for (int k = 0; k < passes; ++k) text += k % 2 == 0 ? "G1 X60 Y40\n" : "G1 X0 Y0\n";
  return text + "G0 Z2\n";
}

class DialogWorkflowTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    WriteFileBytes(File("lid.nc"), kProgram);
    WriteFileBytes(File("scan.csv"), FlatResults());
    // The area is the program's extent, so no command asks before it works. The strict
    // reading and the fixed pieces make long programs slow enough to show progress.
    WriteFileBytes(File("SETTINGS.SAV"),
                   "XSTR=0\nYSTR=0\nXEND=60\nYEND=40\nXSEL=0\nYSEL=0\nARUN=0\nPCAL=1\n"
                   "MODL=0\nSPLT=0\nSVER=2\n");
  }

  StandInPreview& Preview() { return dynamic_cast<StandInPreview&>(*dialog().preview()); }
  QWidget* PreviewWidget() { return dialog().preview()->Widget(); }

  // The records of a segment file, as the preview would load them.
  std::size_t RecordsIn(std::string_view name) {
    SegmentData data;
    EXPECT_TRUE(LoadSegmentFile(File(name), data)) << name;
    return data.records.size();
  }

  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
    QMouseEvent event(type, at, PreviewWidget()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(PreviewWidget(), &event);
  }

  void Drag(Qt::MouseButton button, QPointF from, QPointF to) {
    Mouse(QEvent::MouseButtonPress, button, button, from);
    Mouse(QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
    Mouse(QEvent::MouseMove, Qt::NoButton, button, to);
    Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
  }

  // Presses Cancel on the progress dialog as soon as it shows.
  void CancelWhenProgressShows() {
    auto* poll = new QTimer(&dialog());
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
      CommandProgress* progress = dialog().progress();
      if (progress == nullptr || progress->dialog() == nullptr) return;
      progressShown_ = progress->dialog()->isVisible();
      progressLabel_ = progress->dialog()->labelText().toStdString();
      for (QPushButton* button : progress->dialog()->findChildren<QPushButton*>()) {
        if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
      }
      poll->deleteLater();
    });
    poll->start(5);
  }

  bool progressShown_ = false;
  std::string progressLabel_;
};

TEST_F(DialogWorkflowTest, AProgramGivenAtStartOpensAsBrowseWouldAndShowsItsToolpath) {
  COrvaneDlg& dialog = StartDialog();
  dialog.OpenProgramAtStart(File("lid.nc"));

  EXPECT_EQ(Text(kPathField), File("lid.nc"));
  EXPECT_EQ(Text(kXMaxField), "60.0000");
  EXPECT_EQ(Text(kYMaxField), "40.0000");
  EXPECT_EQ(dialog.job().lastDir, folder());
  EXPECT_TRUE(services_.questions.empty());  // the area already is the extent
  EXPECT_EQ(Text(kStatusLine), "Scanned lid.nc: 8 lines, extent X 0–60 Y 0–40, millimetres (G21)");
  EXPECT_EQ(dialog.segmentData().records.size(), RecordsIn("DRAWOG.TMP"));
  EXPECT_EQ(dialog.segmentData().header.maxX, 60.0f);
  EXPECT_GE(Preview().repaints, 1);
}

TEST_F(DialogWorkflowTest, AtStartTheLastRunOfThatProgramIsShownWhenItsFilesBelongToIt) {
  {
    COrvaneDlg& first = StartDialog();
    first.OpenProgramAtStart(File("lid.nc"));
    Click(kRunButton);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages.front();
  }
  const std::size_t modified = RecordsIn("DRAWNG.TMP");
  ASSERT_NE(modified, RecordsIn("DRAWOG.TMP"));

  COrvaneDlg& again = StartDialog();
  again.OpenProgramAtStart(File("lid.nc"));
  EXPECT_EQ(again.segmentData().records.size(), modified);

  // Once the program changed after that Run, its files no longer show it.
  std::filesystem::last_write_time(
      File("lid.nc"),
      std::filesystem::last_write_time(File("lid_RUN.nc")) + std::chrono::seconds(5));
  COrvaneDlg& changed = StartDialog();
  changed.OpenProgramAtStart(File("lid.nc"));
  EXPECT_EQ(changed.segmentData().records.size(), RecordsIn("DRAWOG.TMP"));
}

TEST_F(DialogWorkflowTest, ADroppedFileOpensAsBrowseWould) {
  COrvaneDlg& dialog = StartDialog();
  auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    const bool accepted = enter.isAccepted();
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &dropped);
    QApplication::processEvents();  // the scan starts once the drop has ended
    return accepted;
  };

  // Neither a folder, nor two files, nor a file elsewhere than on this machine.
  EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(folder()))}));
  EXPECT_FALSE(drop({QUrl::fromLocalFile(QString::fromStdString(File("lid.nc"))),
                     QUrl::fromLocalFile(QString::fromStdString(File("scan.csv")))}));
  EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.invalid/lid.nc"))}));
  EXPECT_EQ(Text(kPathField), "");

  EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(File("lid.nc")))}));
  EXPECT_EQ(Text(kPathField), File("lid.nc"));
  EXPECT_EQ(Text(kXMaxField), "60.0000");
  EXPECT_EQ(dialog.segmentData().records.size(), RecordsIn("DRAWOG.TMP"));
}

TEST_F(DialogWorkflowTest, ThePreviewFollowsBrowseAndRunAndKeepsItsViewAfterMap) {
  COrvaneDlg& dialog = StartDialog();
  services_.fileToChoose = File("lid.nc");
  Click(kBrowseButton);
  EXPECT_EQ(dialog.segmentData().records.size(), RecordsIn("DRAWOG.TMP"));

  Click(kMapDataButton);  // nothing to show yet: the picture stays
  EXPECT_EQ(dialog.segmentData().records.size(), RecordsIn("DRAWOG.TMP"));

  Click(kRunButton);
  ASSERT_TRUE(services_.messages.empty());
  EXPECT_EQ(dialog.segmentData().records.size(), RecordsIn("DRAWNG.TMP"));
  EXPECT_FALSE(dialog.view().showPoints);
  EXPECT_EQ(Text(kStatusLine).rfind("Wrote lid_RUN.nc: ", 0), 0u) << Text(kStatusLine);

  Click(kMapDataButton);
  EXPECT_EQ(dialog.segmentData().records.size(), 16u);
  Click(kMapButton);
  // The new probing program makes the results the height map showed too old for it.
  EXPECT_EQ(Text(kStatusLine).rfind("Wrote lid_MAP.nc: 16 probe points; height map not shown: ", 0),
            0u)
      << Text(kStatusLine);
  EXPECT_NE(Text(kStatusLine).find("scan.csv is older than "), std::string::npos);
  EXPECT_EQ(dialog.segmentData().records.size(), 16u);  // Map keeps the view
  EXPECT_TRUE(dialog.view().showPoints);

  // A failed command leaves no success on the status line.
  std::filesystem::remove(File("scan.csv"));
  Click(kRunButton);
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(services_.messages[0].starts_with("Can't Open SCAN.CSV.\n")) << services_.messages[0];
  EXPECT_EQ(Text(kStatusLine), "");
}

TEST_F(DialogWorkflowTest, TheMouseTurnsMovesAndZoomsThePreview) {
  COrvaneDlg& dialog = StartDialog();
  dialog.OpenProgramAtStart(File("lid.nc"));
  const ViewState& view = dialog.view();  // the stand-in draws nothing, so frames nothing
  const int repaints = Preview().repaints;

  Drag(Qt::LeftButton, {100, 100}, {140, 80});
  EXPECT_EQ(view.rotateY, 20.0f);
  EXPECT_EQ(view.rotateX, -10.0f);
  EXPECT_EQ(view.panX, 0.0f);
  EXPECT_GT(Preview().repaints, repaints);

  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    const float panX = view.panX;
    const float panY = view.panY;
    Drag(button, {100, 100}, {150, 120});
    EXPECT_GT(view.panX, panX);  // right on screen
    EXPECT_LT(view.panY, panY);  // and down
  }
  EXPECT_EQ(view.rotateY, 20.0f);

  QWheelEvent wheel(QPointF(30, 40), PreviewWidget()->mapToGlobal(QPointF(30, 40)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(PreviewWidget(), &wheel);
  EXPECT_FLOAT_EQ(view.zoom, 1.25f);

  QTest::mouseDClick(PreviewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_EQ(view.zoom, 1.0f);
  EXPECT_EQ(view.panX, 0.0f);
  EXPECT_EQ(view.panY, 0.0f);
  EXPECT_EQ(view.rotateY, 20.0f);  // the turn stays

  // The keys, once the preview has the focus: Shift and an arrow turn, + and - zoom, Home
  // frames (the arrows alone pan as the pan buttons do, within the drawn extent).
  QTest::mouseClick(PreviewWidget(), Qt::LeftButton);
  ASSERT_TRUE(PreviewWidget()->hasFocus());
  QTest::keyClick(PreviewWidget(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(view.rotateY, 30.0f);
  QTest::keyClick(PreviewWidget(), Qt::Key_Plus);
  QTest::keyClick(PreviewWidget(), Qt::Key_Plus);
  QTest::keyClick(PreviewWidget(), Qt::Key_Minus);
  EXPECT_EQ(view.zoom, 1.25f);
  QTest::keyClick(PreviewWidget(), Qt::Key_Home);
  EXPECT_EQ(view.zoom, 1.0f);
  // No context menu over the preview, where the right button pans.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(DialogWorkflowTest, CancelledRunKeepsEveryEarlierFileByteForByte) {
  COrvaneDlg& dialog = StartDialog();
  dialog.setProgressShowsAfter(std::chrono::milliseconds(0));
  dialog.OpenProgramAtStart(File("lid.nc"));
  Click(kMapButton);
  WriteFileBytes(File("scan.csv"), FlatResults());  // the results come after their program
  Click(kRunButton);  // a first, finished Run: the files the cancelled one must keep
  ASSERT_TRUE(services_.messages.empty());
  const std::vector<std::string> kept = {"lid_RUN.nc", "lid_MAP.nc", "DRAWOG.TMP", "DRAWMD.TMP",
                                         "DRAWNG.TMP"};
  // The next Run would write other probe points: a grid 0.25 higher.
  std::string higher = FlatResults();
  for (std::size_t at = higher.find(",1.0000"); at != std::string::npos;
       at = higher.find(",1.0000", at + 1)) {
    higher.replace(at, 7, ",1.2500");
  }
  WriteFileBytes(File("scan.csv"), higher);
  std::vector<std::string> before;
  for (const std::string& name : kept) before.push_back(ReadFileBytes(File(name)));
  const auto entries = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> filesBefore = entries();
  WriteFileBytes(File("lid.nc"), LongProgram(400));
  const SegmentHeader shownBefore = dialog.segmentData().header;

  CancelWhenProgressShows();
  Click(kRunButton);

  EXPECT_TRUE(progressShown_);
  EXPECT_EQ(progressLabel_.rfind("Compensating lid.nc\nLine ", 0), 0u) << progressLabel_;
  EXPECT_EQ(dialog.progress(), nullptr);
  EXPECT_TRUE(services_.messages.empty());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i]);
    EXPECT_TRUE(ReadFileBytes(File(kept[i])) == before[i]);
  }
  EXPECT_EQ(entries(), filesBefore);  // nothing new, no temporary file left behind
  EXPECT_EQ(Text(kStatusLine),
            "Run cancelled: nothing written, the earlier program and preview files are as "
            "they were");
  EXPECT_EQ(dialog.segmentData().header.maxX, shownBefore.maxX);
}

// The question asked before Run reads its program takes the progress dialog away while it
// waits; the reading that follows still shows its progress.
TEST_F(DialogWorkflowTest, ProgressShowsAfterTheRunAnywayQuestion) {
  WriteFileBytes(File("lid.nc"), LongProgram(400));
  COrvaneDlg& dialog = StartDialog();
  dialog.setProgressShowsAfter(std::chrono::milliseconds(0));
  Type(kPathField, File("lid.nc"));
  // The path is typed, not browsed: the cuts are not known.
  services_.Answer(Question::kRunAnyway, true);

  CancelWhenProgressShows();
  Click(kRunButton);

  ASSERT_EQ(services_.questions.size(), 1u);
  EXPECT_EQ(services_.questions[0].rfind(
                "Min/Max values are differnt from Start/End positions. Run anyway?\nthe program "
                "was not scanned, so its cuts may lie beyond the probe area ",
                0),
            0u)
      << services_.questions[0];
  EXPECT_TRUE(progressShown_);
  EXPECT_FALSE(FileExists(File("lid_RUN.nc")));  // cancelled
}

TEST_F(DialogWorkflowTest, CancelledBrowseKeepsTheExtentAndTheOriginalToolpath) {
  COrvaneDlg& dialog = StartDialog();
  dialog.setProgressShowsAfter(std::chrono::milliseconds(0));
  dialog.OpenProgramAtStart(File("lid.nc"));
  const std::string drawing = ReadFileBytes(File("DRAWOG.TMP"));
  // Far more lines than the first one, reaching out to X 2000.
  std::string big = "G0 X0 Y0\n";
  for (int k = 0; k < 200000; ++k) big += "G1 X" + std::to_string(k % 2000) + " Y5\n";
  WriteFileBytes(File("big.nc"), big);
  services_.fileToChoose = File("big.nc");

  CancelWhenProgressShows();
  Click(kBrowseButton);

  EXPECT_TRUE(progressShown_);
  EXPECT_EQ(Text(kXMaxField), "60.0000");
  EXPECT_EQ(dialog.extent().max.x, 60.0);
  EXPECT_TRUE(ReadFileBytes(File("DRAWOG.TMP")) == drawing);
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_EQ(Text(kStatusLine),
            "Scan of big.nc cancelled: the extent and the original toolpath are as they were");
}

TEST(CommandProgressTest, EstimatesTheLinesOfTheWholeFileFromTheBytesRead) {
  EXPECT_EQ(CommandProgress::LinesText({2500, 10000, 12345}).toStdString(),
            "Line 12,345 of about 49,380");
  EXPECT_EQ(CommandProgress::LinesText({0, 0, 0}).toStdString(), "Line 0");
}

}  // namespace
}  // namespace orvane::app::testing
