// The main dialog with its OpenGL preview: start-up, the mode buttons loading the segment
// files and repainting, and the view buttons moving the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "dialog/Resources.h"
#include "preview/SegmentFile.h"
#include "preview/ViewDisp.h"
#include "support/DialogFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

const QRgb kBlue = qRgb(66, 136, 215);
const QRgb kYellow = qRgb(255, 255, 0);

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

void WriteSegments(const std::string& path, const SegmentHeader& header,
                   const std::vector<SegmentRecord>& records) {
  SegmentWriter writer;
  writer.BeginSegmentFile(path);
  for (const SegmentRecord& r : records) writer.WriteSegment(r.x1, r.y1, r.z1, r.x2, r.y2, r.z2);
  writer.FinishSegmentFile(header.minX, header.minY, header.minZ, header.maxX, header.maxY,
                           header.maxZ);
}

class PreviewDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    services_.drawWithOpenGL = true;
  }

  // The dialog's preview; the test stops when it is not the OpenGL one.
  CViewDisp& View() {
    auto* view = dynamic_cast<CViewDisp*>(dialog().preview());
    if (view == nullptr) throw std::runtime_error("the preview is not the OpenGL window");
    return *view;
  }

  // Presses a button and waits for the repaint it asks for.
  bool ClickAndWaitForRepaint(int id) {
    QSignalSpy repainted(&View(), &QOpenGLWidget::frameSwapped);
    Click(id);
    return repainted.wait(2000);
  }

  QImage Picture() { return View().grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

  // A square path and a post at its centre, and probe points at its corners.
  void WriteExampleFiles() {
    SegmentHeader area{0, 0, -1, 40, 40, 1};
    WriteSegments(File("DRAWOG.TMP"), area,
                  {{0, 0, 0.5f, 40, 0, 0.5f},
                   {40, 0, 0.5f, 40, 40, 0.5f},
                   {40, 40, 0.5f, 0, 40, 0.5f},
                   {0, 40, 0.5f, 0, 0, 0.5f},
                   {20.5f, 20.5f, 0, 20.5f, 20.5f, 15}});
    WriteSegments(File("DRAWMD.TMP"), area,
                  {{2, 2, 0, 2, 2, 1.5f},
                   {2, 38, 0, 2, 38, 1.25f},
                   {38, 2, 0, 38, 2, 1.0f},
                   {38, 38, 0, 38, 38, 0.75f}});
  }
};

TEST_F(PreviewDialogTest, StartsWithAnOpenGLPreviewShowingTheBackground) {
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.startupComplete());
  EXPECT_EQ(View().geometry(), dialog.MapDialogRect(330, 15, 640, 220));

  QImage picture = Picture();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), View().size() * View().devicePixelRatio());
  EXPECT_EQ(Count(picture, picture.pixel(0, 0)), picture.width() * picture.height());
  EXPECT_NEAR(qRed(picture.pixel(0, 0)), 26, 1);

  ASSERT_NE(View().context(), nullptr);
  EXPECT_FALSE(View().context()->isOpenGLES());
  EXPECT_NE(View().format().profile(), QSurfaceFormat::CoreProfile);
}

TEST_F(PreviewDialogTest, ModeButtonsLoadTheirFilesAndRepaint) {
  WriteExampleFiles();
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  TypeAndLeave(kCalibrationField, "0.5");

  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  EXPECT_EQ(dialog.segmentData().records.size(), 5u);
  QImage original = Picture();
  EXPECT_GT(Count(original, kBlue), 400);
  EXPECT_EQ(Count(original, kYellow), 0);

  ASSERT_TRUE(ClickAndWaitForRepaint(kMapDataButton));
  EXPECT_EQ(dialog.segmentData().records.size(), 4u);
  EXPECT_TRUE(dialog.view().showPoints);
  EXPECT_EQ(dialog.view().zShift, 0.5f);
  EXPECT_GE(Count(Picture(), kYellow), 4);

  // A calibration changed afterwards moves nothing until "Map Data" is pressed again.
  TypeAndLeave(kCalibrationField, "0.25");
  EXPECT_EQ(dialog.view().zShift, 0.5f);

  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  EXPECT_FALSE(dialog.view().showPoints);
  EXPECT_EQ(dialog.view().zShift, 0.0f);
  EXPECT_EQ(Count(Picture(), kYellow), 0);

  // No DRAWNG.TMP yet: nothing is loaded and the picture stays.
  Click(kModifiedButton);
  EXPECT_EQ(dialog.segmentData().records.size(), 5u);
  EXPECT_TRUE(Picture() == original);
}

TEST_F(PreviewDialogTest, ViewButtonsMoveThePictureAndRepaint) {
  WriteExampleFiles();
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  const QImage flat = Picture();
  EXPECT_EQ(dialog.view().maxExtent, 40.0f);  // framed by the paint

  ASSERT_TRUE(ClickAndWaitForRepaint(kRotateDownButton));
  EXPECT_EQ(dialog.view().rotateX, 10.0f);
  const QImage tilted = Picture();
  EXPECT_FALSE(tilted == flat);
  EXPECT_GT(Count(tilted, kBlue), Count(flat, kBlue));  // the post shows its side

  ASSERT_TRUE(ClickAndWaitForRepaint(kRotateResetButton));
  EXPECT_TRUE(Picture() == flat);

  ASSERT_TRUE(ClickAndWaitForRepaint(kPanLeftButton));
  EXPECT_EQ(dialog.view().panX, -8.0f);
  ASSERT_TRUE(ClickAndWaitForRepaint(kZoomOutButton));
  EXPECT_EQ(dialog.view().zoom, 0.75f);
  EXPECT_LT(Count(Picture(), kBlue), Count(flat, kBlue));
  ASSERT_TRUE(ClickAndWaitForRepaint(kPanCentreButton));
  ASSERT_TRUE(ClickAndWaitForRepaint(kZoomResetButton));
  EXPECT_TRUE(Picture() == flat);
}

// Bug: a header of infinities made the pan step infinite and then NaN, and every file
// loaded after it drew nothing until the pan was reset.
TEST_F(PreviewDialogTest, AFileAfterAnInfiniteOneDraws) {
  const float inf = std::numeric_limits<float>::infinity();
  WriteSegments(File("DRAWOG.TMP"), {-inf, -inf, 0, inf, inf, 0}, {{0, 0, 0, 10, 10, 0}});
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  for (int id : {kPanLeftButton, kPanLeftButton, kPanUpButton}) {
    ASSERT_TRUE(ClickAndWaitForRepaint(id));
  }
  EXPECT_TRUE(std::isfinite(dialog.view().panX));
  EXPECT_TRUE(std::isfinite(dialog.view().panY));

  WriteExampleFiles();
  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  EXPECT_GT(Count(Picture(), kBlue), 200);
}

TEST_F(PreviewDialogTest, TheDrawingFillsAPreviewGrownWithTheWindow) {
  WriteExampleFiles();
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(ClickAndWaitForRepaint(kOriginalButton));
  const QSize before = View().size();

  QSignalSpy repainted(&View(), &QOpenGLWidget::frameSwapped);
  dialog.resize(dialog.width() + 240, dialog.height() + 160);
  ASSERT_TRUE(repainted.wait(2000));
  EXPECT_EQ(View().size(), before + QSize(240, 160));
  const QImage picture = Picture();
  EXPECT_EQ(picture.size(), View().size() * View().devicePixelRatio());
  // The square path stays square and centred in the larger view.
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != kBlue) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(right, left);
  EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, 3);
  EXPECT_NEAR((top + bottom) / 2.0, picture.height() / 2.0, 3);
  EXPECT_NEAR(right - left, bottom - top, 3);
}

TEST_F(PreviewDialogTest, TheDialogIsCentredOnTheScreen) {
  COrvaneDlg& dialog = StartDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QRect area = dialog.screen()->availableGeometry();
  if (area.width() < dialog.frameGeometry().width() ||
      area.height() < dialog.frameGeometry().height()) {
    GTEST_SKIP() << "the screen is smaller than the dialog";
  }
  const QPoint offset = dialog.frameGeometry().center() - area.center();
  EXPECT_LE(std::abs(offset.x()), 1);
  EXPECT_LE(std::abs(offset.y()), 1);
}

// Where Qt has no OpenGL integration at all (some remote displays), the program used to
// die at its first paint before any window showed, and then to start with empty fields.
TEST(ProgramWithoutOpenGLTest, ShowsTheDialogWithAnEmptyPreviewThatSaysWhy) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
  orvane::testing::TempDir folder;
  const std::string picture = folder.File("dialog.png");
  const std::string stored = "PDIR=" + folder.path() +
                             "\nXSEL=3\nYSEL=2\nXSTR=10.0000\nYSTR=5.0000\nXEND=40.0000\n"
                             "YEND=35.0000\nXOFF=1.5000\nYOFF=-2.0000\nPCLR=2.5000\n"
                             "PCAL=0.2500\nARUN=0\nMODL=0\nCTRL=2\nPDEP=4.5000\nPFED=12.0000\n"
                             "PUNT=1\nSPLT=0\nHMAP=0\nHEXG=0\nHCOL=0\nXPTS=15\nYPTS=12\n"
                             "SUNT=1\nRETR=0\nSEEK=2.0000\nLTCH=0.0080\nTUCH=0\n"
                             "RAPD=40.0000\nSVER=2\n";
  orvane::testing::WriteFileBytes(folder.File("SETTINGS.SAV"), stored);
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  qputenv("QT_QPA_PLATFORM", "xcb");
  const orvane::testing::ProcessResult run =
      orvane::testing::RunProcess(ORVANE_APP_PATH, {"--screenshot", picture}, folder.path());
  qunsetenv("QT_XCB_GL_INTEGRATION");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const QImage shown(QString::fromStdString(picture));
  ASSERT_FALSE(shown.isNull()) << run.err;
  EXPECT_GE(shown.width(), 1000);  // the whole dialog
  EXPECT_NE(run.err.find("Cannot create platform OpenGL context"), std::string::npos) << run.err;
  // The settings were read, shown and saved again on exit, every value as it was.
  EXPECT_EQ(orvane::testing::ReadFileBytes(folder.File("SETTINGS.SAV")), stored);
}

TEST(ProgramCommandLineTest, OpensTheFileItIsGivenAndShowsItsToolpath) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
  orvane::testing::TempDir folder;
  orvane::testing::WriteFileBytes(folder.File("part.nc"),
                                  "G0 X0 Y0 Z1\nG1 Z-1 F100\nG1 X30\nG1 Y20\nG1 X0\nG1 Y0\n");
  // The probe area is the program's extent: no question waits for an answer.
  orvane::testing::WriteFileBytes(folder.File("SETTINGS.SAV"),
                                  "XSTR=0\nYSTR=0\nXEND=30\nYEND=20\n");
  const std::string picture = folder.File("dialog.png");
  qputenv("QT_QPA_PLATFORM", "xcb");
  const orvane::testing::ProcessResult run = orvane::testing::RunProcess(
      ORVANE_APP_PATH, {"--screenshot", picture, "part.nc"}, folder.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;

  SegmentData drawn;
  ASSERT_TRUE(LoadSegmentFile(folder.File("DRAWOG.TMP"), drawn));
  EXPECT_EQ(drawn.header.maxX, 30.0f);
  EXPECT_EQ(drawn.records.size(), 5u);  // the plunge and the four sides
  const QImage shown(QString::fromStdString(picture));
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(Count(shown, kBlue), 200);  // the rectangle, in the preview
  // Its folder is remembered for the next Browse.
  EXPECT_NE(
      orvane::testing::ReadFileBytes(folder.File("SETTINGS.SAV")).find("PDIR=" + folder.path()),
      std::string::npos);
}

}  // namespace
}  // namespace orvane::app::testing
