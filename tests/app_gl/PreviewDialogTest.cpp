// The main dialog with its OpenGL preview: start-up, the mode buttons loading the segment
// files and repainting, and the view buttons moving the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "dialog/Resources.h"
#include "preview/SegmentFile.h"
#include "preview/ViewDisp.h"
#include "support/DialogFixture.h"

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

}  // namespace
}  // namespace orvane::app::testing
