// The preview's picture, drawn by its renderer on an offscreen canvas with Mesa and read
// back: colours, where the projection puts things, the reference grid, the dots, the
// rotation, and the two ways of sending the records.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "preview/SegmentFile.h"
#include "preview/ViewState.h"
#include "support/GlCanvas.h"

namespace orvane::app::testing {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const QRgb kBlue = qRgb(66, 136, 215);
const QRgb kYellow = qRgb(255, 255, 0);

bool Near(QRgb pixel, int red, int green, int blue, int tolerance) {
  return std::abs(qRed(pixel) - red) <= tolerance && std::abs(qGreen(pixel) - green) <= tolerance &&
         std::abs(qBlue(pixel) - blue) <= tolerance;
}
bool IsBackground(QRgb pixel) { return Near(pixel, 26, 26, 26, 1); }
// Grey at half alpha over the background: 0.5 * 0.5 + 0.5 * 0.1 = 0.3.
bool IsGrid(QRgb pixel) { return Near(pixel, 77, 77, 77, 2); }

int Count(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

SegmentHeader Header(float minX, float minY, float maxX, float maxY) {
  SegmentHeader header;
  header.minX = minX;
  header.minY = minY;
  header.maxX = maxX;
  header.maxY = maxY;
  return header;
}

// Where the preview puts the model point (x, y) at zoom 1 with no pan or rotation, in
// image pixels (top row 0): worked out here from the orthographic volume, on its own.
QPointF Projected(const SegmentHeader& h, double x, double y, double panX = 0, double zoom = 1) {
  const double minX = h.minX, minY = h.minY, maxX = h.maxX, maxY = h.maxY;
  const double extent = std::max(std::fabs(maxX - minX), std::fabs(maxY - minY));
  const double halfHeight = extent / 1.95;
  const double halfWidth = static_cast<double>(kWidth) / kHeight * extent / 1.95;
  const double eyeX = (x - (minX + maxX) / 2.0 + panX) * zoom;
  const double eyeY = (y - (minY + maxY) / 2.0) * zoom;
  const double column = (eyeX + halfWidth) / (2 * halfWidth) * kWidth;
  const double rowFromBottom = (eyeY + halfHeight) / (2 * halfHeight) * kHeight;
  return {column, kHeight - rowFromBottom};
}

// True when a pixel within one pixel of `at` passes `test`.
template <typename Test>
bool AnyNear(const QImage& image, QPointF at, Test test) {
  const int cx = static_cast<int>(std::floor(at.x()));
  const int cy = static_cast<int>(std::floor(at.y()));
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (image.valid(cx + dx, cy + dy) && test(image.pixel(cx + dx, cy + dy))) return true;
    }
  }
  return false;
}

bool ColourNear(const QImage& image, QPointF at, QRgb colour) {
  return AnyNear(image, at, [colour](QRgb pixel) { return pixel == colour; });
}

class PreviewRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!canvas_.error().empty()) GTEST_SKIP() << "no OpenGL here: " << canvas_.error();
  }

  QImage Draw(const SegmentData& data, ViewState& view,
              VertexSubmission submission = VertexSubmission::kVertexArrays) {
    unsigned error = 0;
    QImage image = canvas_.Draw(data, view, submission, &error);
    EXPECT_EQ(error, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    return image;
  }

  GlCanvas canvas_{kWidth, kHeight};
};

TEST_F(PreviewRenderTest, ContextAcceptsOpenGL1Calls) {
  const QSurfaceFormat format = canvas_.context().format();
  EXPECT_FALSE(canvas_.context().isOpenGLES());
  EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
  EXPECT_GE(format.redBufferSize(), 8);
  EXPECT_GE(format.depthBufferSize(), 24);
}

TEST_F(PreviewRenderTest, NothingLoadedShowsOnlyTheBackground) {
  SegmentData data;
  ViewState view;
  QImage image = Draw(data, view);
  for (QPoint at :
       {QPoint(0, 0), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth - 1, kHeight - 1)}) {
    EXPECT_TRUE(IsBackground(image.pixel(at))) << QColor(image.pixel(at)).name().toStdString();
  }
  EXPECT_EQ(Count(image, image.pixel(0, 0)), kWidth * kHeight);
}

TEST_F(PreviewRenderTest, SegmentIsDrawnBlueWhereTheProjectionPutsIt) {
  SegmentData data;
  data.header = Header(0, 0, 200, 150);  // grid step 10
  data.records.push_back({30, 45, 1, 170, 45, 1});
  data.records.push_back({105, 20, 1, 105, 130, 1});
  ViewState view;
  QImage image = Draw(data, view);

  for (double x : {35.0, 100.0, 165.0}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(ColourNear(image, Projected(data.header, x, 45), kBlue));
  }
  EXPECT_TRUE(ColourNear(image, Projected(data.header, 105, 125), kBlue));
  // Past the ends of the pieces, and between the grid lines: background.
  EXPECT_TRUE(IsBackground(image.pixel(Projected(data.header, 25, 45).toPoint())));
  EXPECT_TRUE(IsBackground(image.pixel(Projected(data.header, 175, 45).toPoint())));
  EXPECT_TRUE(IsBackground(image.pixel(Projected(data.header, 55, 65).toPoint())));

  // Pan and zoom act on the screen: a press of "PR" moves by a fifth of the extent.
  PressViewButton(view, ViewButton::kPanRight);
  PressViewButton(view, ViewButton::kZoomIn);
  image = Draw(data, view);
  EXPECT_EQ(view.panX, 40.0f);
  EXPECT_TRUE(ColourNear(image, Projected(data.header, 60, 45, 40, 1.25), kBlue));
  EXPECT_TRUE(IsBackground(image.pixel(Projected(data.header, 25, 45, 40, 1.25).toPoint())));
}

TEST_F(PreviewRenderTest, GridLinesLieAtTheStepFromTheMinimumAndStopBeforeTheMaximum) {
  struct Case {
    const char* name;
    float extent;  // in X; the Y extent is three quarters of it
    float step;
    int lines;  // at fixed X: from the minimum while below the maximum
  };
  const Case cases[] = {
      {"100 keeps step 1", 100.0f, 1.0f, 100},
      {"just above 100 gives step 10", 100.5f, 10.0f, 11},
      {"1000 keeps step 10", 1000.0f, 10.0f, 100},
      {"just above 1000 gives step 100", 1001.0f, 100.0f, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentData data;
    data.header = Header(-3.0f, 7.0f, -3.0f + c.extent, 7.0f + 0.75f * c.extent);
    ViewState view;
    QImage image = Draw(data, view);
    EXPECT_EQ(static_cast<float>(view.gridStep), c.step);

    // A row halfway between two lines at fixed Y, crossed only by the lines at fixed X.
    const double rowY = static_cast<double>(data.header.minY) + 2.5 * static_cast<double>(c.step);
    const int row = static_cast<int>(std::floor(Projected(data.header, 0, rowY).y()));
    int runs = 0;
    bool inLine = false;
    for (int column = 0; column < kWidth; ++column) {
      const bool grid = IsGrid(image.pixel(column, row));
      if (grid && !inLine) ++runs;
      inLine = grid;
    }
    EXPECT_EQ(runs, c.lines);

    for (int k = 0; k < c.lines; ++k) {
      const double x = static_cast<double>(data.header.minX + static_cast<float>(k) * c.step);
      EXPECT_TRUE(AnyNear(image, Projected(data.header, x, rowY), IsGrid))
          << "no line at x = " << x;
    }
  }
}

TEST_F(PreviewRenderTest, AnAreaFromHighToLowHasNoLinesAtFixedX) {
  SegmentData data;
  data.header = Header(50, 0, 0, 40);  // X given from high to low
  ViewState view;
  QImage image = Draw(data, view);
  // Lines at fixed Y run from 50 back to 0; a row between them shows none at fixed X.
  const int row = static_cast<int>(std::floor(Projected(data.header, 0, 2.5).y()));
  int grey = 0;
  for (int column = 0; column < kWidth; ++column) grey += IsGrid(image.pixel(column, row));
  EXPECT_EQ(grey, 0);
  EXPECT_TRUE(AnyNear(image, Projected(data.header, 25, 2), IsGrid));
}

TEST_F(PreviewRenderTest, DotsMarkTheSecondPointsOnlyInTheProbePointView) {
  SegmentData data;
  data.header = Header(0, 0, 40, 30);
  for (float x : {5.0f, 15.0f, 25.0f, 35.0f}) data.records.push_back({x, 3, 0, x + 2, 27, 1.5f});
  ViewState view;

  SelectViewMode(view, ViewMode::kMapData, 0.5);
  QImage probeView = Draw(data, view);
  EXPECT_GE(Count(probeView, kYellow), 4);
  for (float x : {7.0f, 17.0f, 27.0f, 37.0f}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(ColourNear(probeView, Projected(data.header, x, 27), kYellow));
    EXPECT_FALSE(ColourNear(probeView, Projected(data.header, x - 2, 3), kYellow));
  }

  SelectViewMode(view, ViewMode::kOriginal, 0.5);
  EXPECT_EQ(Count(Draw(data, view), kYellow), 0);
  SelectViewMode(view, ViewMode::kModified, 0.5);
  EXPECT_EQ(Count(Draw(data, view), kYellow), 0);
}

TEST_F(PreviewRenderTest, RotateButtonsTurnThePicture) {
  SegmentData data;
  data.header = Header(0, 0, 100, 100);
  // Along X through the centre, a little in front of the grid so that no grid line
  // crosses it.
  data.records.push_back({10.5f, 50.5f, 1, 89.5f, 50.5f, 1});
  ViewState view;
  const int flat = Count(Draw(data, view), kBlue);
  ASSERT_GT(flat, 200);

  // Turned about Y, the piece is seen foreshortened by the cosine of the angle.
  for (int press = 0; press < 6; ++press) PressViewButton(view, ViewButton::kRotateRight);
  EXPECT_EQ(view.rotateY, 60.0f);
  const int turned = Count(Draw(data, view), kBlue);
  EXPECT_NEAR(turned, flat / 2, flat / 20);

  for (int press = 0; press < 3; ++press) PressViewButton(view, ViewButton::kRotateRight);
  EXPECT_LE(Count(Draw(data, view), kBlue), 3);  // end on: a point

  // Turned about X instead, a piece along X keeps its length but moves off its row.
  PressViewButton(view, ViewButton::kRotateReset);
  data.records.push_back({50.5f, 50.5f, 0, 50.5f, 50.5f, 40});  // a post up from the centre
  const int withPost = Count(Draw(data, view), kBlue);
  for (int press = 0; press < 3; ++press) PressViewButton(view, ViewButton::kRotateDown);
  EXPECT_EQ(view.rotateX, 30.0f);
  EXPECT_GT(Count(Draw(data, view), kBlue), withPost + 10);  // the post now shows its side
}

TEST_F(PreviewRenderTest, VertexArraysDrawTheSamePictureAsOneCallPerVertex) {
  // Mesa's contexts have them: the arrays come from buffer objects.
  ASSERT_TRUE(canvas_.renderer().HasBufferObjects());
  SegmentData data;
  data.header = Header(-20, -10, 80, 60);
  std::uint32_t seed = 12345;
  auto next = [&seed](float low, float high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 5000; ++i) {
    data.records.push_back(
        {next(-25, 85), next(-15, 65), next(-5, 5), next(-25, 85), next(-15, 65), next(-5, 5)});
  }
  struct Case {
    const char* name;
    ViewMode mode;
    int rightPresses;
    int downPresses;
  };
  const Case cases[] = {
      {"original, flat", ViewMode::kOriginal, 0, 0},
      {"probe points, turned", ViewMode::kMapData, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view;
    SelectViewMode(view, c.mode, 1.25);
    for (int i = 0; i < c.rightPresses; ++i) PressViewButton(view, ViewButton::kRotateRight);
    for (int i = 0; i < c.downPresses; ++i) PressViewButton(view, ViewButton::kRotateDown);
    QImage arrays = Draw(data, view, VertexSubmission::kVertexArrays);
    QImage clientArrays = Draw(data, view, VertexSubmission::kClientArrays);
    QImage immediate = Draw(data, view, VertexSubmission::kImmediate);
    EXPECT_GT(Count(arrays, kBlue), 1000);
    EXPECT_TRUE(arrays == immediate) << "the pictures differ";
    EXPECT_TRUE(clientArrays == immediate) << "the pictures from memory differ";
  }
}

TEST_F(PreviewRenderTest, EmptyAreaStillShowsTheRecordsOnTheBackground) {
  SegmentData data;  // header of zeros: maxExtent 0
  data.records.push_back({-0.3f, -0.2f, 0, 0.3f, 0.2f, 0});
  ViewState view;
  QImage image = Draw(data, view);
  EXPECT_EQ(view.maxExtent, 0.0f);
  EXPECT_GT(Count(image, kBlue), 50);
  EXPECT_TRUE(IsBackground(image.pixel(0, 0)));
  EXPECT_TRUE(ColourNear(image, QPointF(kWidth / 2.0, kHeight / 2.0), kBlue));
}

TEST_F(PreviewRenderTest, GridDrawingEndsWhereTheStepNoLongerMovesTheCoordinate) {
  struct Case {
    const char* name;
    SegmentHeader header;
  };
  const float big = std::numeric_limits<float>::max();
  const Case cases[] = {
      {"at 2^24 with step 1", Header(16777216.0f, 16777216.0f, 16777300.0f, 16777300.0f)},
      {"at 2^31 with step 100", Header(2147483648.0f, 0.0f, 2147492000.0f, 5000.0f)},
      {"the whole float range", Header(-big, -big, big, big)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentData data;
    data.header = c.header;
    ViewState view;
    Draw(data, view);  // returns, without an OpenGL error
  }
}

}  // namespace
}  // namespace orvane::app::testing
