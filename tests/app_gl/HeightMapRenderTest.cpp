// The height map drawn by the preview's renderer under Mesa: a tilted surface seen from
// above shows the colour map's ends at its low and high corners, suspect points in red,
// the probe point under the pointer is found, and without a surface the picture is the
// one drawn before; seen from the front, the drawn height follows the exaggeration.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QColor>
#include <QImage>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "preview/HeightColours.h"
#include "preview/PathByHeight.h"
#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "preview/ViewState.h"
#include "support/GlCanvas.h"
#include "support/GridMesh.h"

namespace orvane::app::testing {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kStops = 9;  // of the colour map, evenly spaced

// The index of the colour map's stop nearest to `pixel`.
int NearestStop(QRgb pixel) {
  int nearest = -1;
  int best = std::numeric_limits<int>::max();
  for (int k = 0; k < kStops; ++k) {
    const Rgb stop = HeightColour(static_cast<double>(k) / (kStops - 1));
    const int dr = qRed(pixel) - stop.red;
    const int dg = qGreen(pixel) - stop.green;
    const int db = qBlue(pixel) - stop.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best) {
      best = distance;
      nearest = k;
    }
  }
  return nearest;
}

// Where the preview puts (x, y) of a 100 x 100 area from (0, 0), seen from above at zoom
// 1 with no pan: the larger extent fills 1.95 / 2 of the height.
QPointF Projected(double x, double y) {
  const double halfHeight = 100.0 / 1.95;
  const double halfWidth = static_cast<double>(kWidth) / kHeight * halfHeight;
  return {(x - 50 + halfWidth) / (2 * halfWidth) * kWidth,
          kHeight - (y - 50 + halfHeight) / (2 * halfHeight) * kHeight};
}

class HeightMapRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!canvas_.error().empty()) GTEST_SKIP() << "no OpenGL here: " << canvas_.error();
    data_.header = {0, 0, -1, 100, 100, 1};
    data_.records.push_back({10, 20, -0.5f, 90, 20, -0.5f});
    // A surface rising from (0, 0) to (100, 100), 5 x 5 points; one suspect point.
    for (int c = 0; c < 5; ++c) {
      for (int r = 0; r < 5; ++r) grid_.at(c, r) = {25.0 * c, 25.0 * r, 0.001 * 25 * (c + r)};
    }
    suspects_.push_back({{3, 1, grid_.at(3, 1)}, 0.2});
  }

  QImage Draw() {
    ViewState view;
    unsigned error = 0;
    QImage image = canvas_.Draw(data_, view, VertexSubmission::kVertexArrays, &error);
    EXPECT_EQ(error, static_cast<unsigned>(GL_NO_ERROR));
    return image;
  }

  GlCanvas canvas_{kWidth, kHeight};
  SegmentData data_;
  ProbeGrid grid_;
  std::vector<SuspectPoint> suspects_;
};

TEST_F(HeightMapRenderTest, TheCornersShowTheColourMapsEndsAndTheSuspectIsRed) {
  const QImage before = Draw();
  for (const double exaggeration : {1.0, 100.0}) {
    SCOPED_TRACE(exaggeration);
    const SurfaceMesh mesh = orvane::testing::MeshOfGrid(grid_, 5, 5, suspects_, exaggeration);
    canvas_.renderer().SetSurface({&mesh, nullptr});
    const QImage image = Draw();
    // Just inside the corners, between the reference grid's lines and off the points'
    // dots; seen from above the light falls straight on, so the shading keeps the colour.
    const QRgb low = image.pixel(Projected(2.5, 2.5).toPoint());
    const QRgb high = image.pixel(Projected(97.5, 97.5).toPoint());
    EXPECT_EQ(NearestStop(low), 0) << QColor(low).name().toStdString();
    EXPECT_EQ(NearestStop(high), kStops - 1) << QColor(high).name().toStdString();
    const QRgb middle = image.pixel(Projected(52.5, 47.5).toPoint());
    EXPECT_EQ(NearestStop(middle), 4) << QColor(middle).name().toStdString();

    const QRgb suspect = image.pixel(Projected(75, 25).toPoint());
    EXPECT_GT(qRed(suspect), 200);
    EXPECT_LT(qGreen(suspect), 40);

    // The pointer a few pixels from the point of column 4, row 2 (counted from 1).
    const QPointF at = Projected(75, 25) + QPointF(3, -2);
    const std::optional<ProbeMark> mark = canvas_.renderer().MarkAt(at.x(), at.y(), 6);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->column, 3);
    EXPECT_EQ(mark->row, 1);
    EXPECT_TRUE(mark->suspect);
    EXPECT_DOUBLE_EQ(mark->point.z, 0.1);  // the probed height, not the stretched one
    EXPECT_FALSE(canvas_.renderer().MarkAt(Projected(60, 60).x(), Projected(60, 60).y(), 6));
  }

  // Off again: the same picture as before, pixel for pixel.
  canvas_.renderer().SetSurface({});
  EXPECT_EQ(Draw(), before);
}

// Seen from the front (turned 90 degrees about X, so that Z runs up the screen), the
// surface spans as many more pixel rows as it is exaggerated: at X 5 it rises by 0.1 from
// front to back, which at x10 is 1 of the 102.6 units the view's height shows (about 6 of
// 600 rows) and at x100 ten times that.
TEST_F(HeightMapRenderTest, TheDrawnHeightGrowsWithTheExaggeration) {
  const QRgb background = Draw().pixel(5, 5);
  auto rowsCovered = [&](double exaggeration) {
    const SurfaceMesh mesh = orvane::testing::MeshOfGrid(grid_, 5, 5, {}, exaggeration);
    canvas_.renderer().SetSurface({&mesh, nullptr});
    ViewState view;
    view.rotateX = -90.0f;
    unsigned error = 0;
    const QImage image = canvas_.Draw(data_, view, VertexSubmission::kVertexArrays, &error);
    EXPECT_EQ(error, static_cast<unsigned>(GL_NO_ERROR));
    // Clear of the path drawn at X 10 .. 90 and of the probe points' dots.
    const int column = static_cast<int>(Projected(5, 0).x());
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) covered += image.pixel(column, y) != background;
    return covered;
  };
  const int tenfold = rowsCovered(10.0);
  const int hundredfold = rowsCovered(100.0);
  EXPECT_NEAR(tenfold, 6, 2);
  EXPECT_NEAR(hundredfold, 58, 3);
}

TEST_F(HeightMapRenderTest, ThePathOverTheSurfaceShowsAndTakesItsColours) {
  const SurfaceMesh mesh = orvane::testing::MeshOfGrid(grid_, 5, 5, {}, 1.0);
  PathOnSurface path;
  path.records = data_.records;
  const Rgb top = HeightColour(1.0);
  for (int k = 0; k < 2; ++k)
    path.colours.insert(path.colours.end(), {top.red, top.green, top.blue});
  canvas_.renderer().SetSurface({&mesh, &path});
  const QImage image = Draw();
  // The path lies 0.5 below the surface and shows over it, in the colour it was given,
  // where the surface around it is dark.
  const QPointF on = Projected(30, 20);
  bool found = false;
  for (int dy = -1; dy <= 1 && !found; ++dy) {
    const QRgb pixel = image.pixel(on.toPoint() + QPoint(0, dy));
    found = qRed(pixel) == top.red && qGreen(pixel) == top.green && qBlue(pixel) == top.blue;
  }
  EXPECT_TRUE(found);
  EXPECT_LE(NearestStop(image.pixel(Projected(30, 24).toPoint())), 2);
}

// True when every pixel where `a` and `b` differ has, within one pixel in the other
// picture, one of its own colour (within a few steps): the two show the same lines, at
// most a pixel apart, with nothing missing from either.
bool SameLinesWithinAPixel(const QImage& a, const QImage& b) {
  auto near = [](QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
           std::abs(qBlue(p) - qBlue(q)) <= 8;
  };
  auto foundAround = [&](const QImage& in, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (in.valid(x + dx, y + dy) && near(in.pixel(x + dx, y + dy), colour)) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (!foundAround(b, x, y, a.pixel(x, y)) || !foundAround(a, x, y, b.pixel(x, y))) {
        ADD_FAILURE() << "at " << x << ", " << y;
        return false;
      }
    }
  }
  return true;
}

// A path of a few thousand short pieces, rows that wave by a couple of pixels and shake
// by a tenth of one, coloured along X: drawn with its pieces joined where the view cannot
// tell them apart it shows what the same pieces drawn one by one show.
TEST_F(HeightMapRenderTest, ThePathJoinedShowsWhatItsPiecesShow) {
  SurfaceMesh mesh = orvane::testing::MeshOfGrid(grid_, 5, 5, {}, 1.0);
  mesh.marks.clear();  // the probe points' marks, see-through, would mix their colours in
  PathOnSurface joined;
  for (int row = 0; row < 17; ++row) {
    const float y = 10.0f + 5.0f * static_cast<float>(row);
    auto at = [&](int k) {
      const float x = 10.0f + 0.2f * static_cast<float>(k);
      const float shake = k % 2 == 0 ? 0.01f : -0.01f;
      return std::array<float, 2>{x, y + 0.35f * std::sin(x / 3) + shake};
    };
    for (int k = 0; k < 400; ++k) {
      const auto a = at(k);
      const auto b = at(k + 1);
      joined.records.push_back({a[0], a[1], 0.2f, b[0], b[1], 0.2f});
      for (const float x : {a[0], b[0]}) {
        const Rgb colour = HeightColour(static_cast<double>(x) / 100);
        joined.colours.insert(joined.colours.end(), {colour.red, colour.green, colour.blue});
      }
    }
  }
  // The same pieces, each starting a hair from where the one before ended: none joins.
  PathOnSurface apart = joined;
  for (SegmentRecord& r : apart.records) r.x1 = std::nextafter(r.x1, -1.0f);

  struct Case {
    const char* name;
    int zoomPresses;
  };
  const Case cases[] = {{"at the start", 0}, {"zoomed in", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view;
    for (int press = 0; press < c.zoomPresses; ++press) {
      PressViewButton(view, ViewButton::kZoomIn);
    }
    canvas_.renderer().SetSurface({&mesh, &apart});
    const QImage pieces = canvas_.Draw(data_, view);
    canvas_.renderer().SetSurface({&mesh, &joined});
    const QImage drawn = canvas_.Draw(data_, view);
    EXPECT_TRUE(SameLinesWithinAPixel(pieces, drawn));
    // Lines a pixel apart here and there, as two drawings of nearly the same line are;
    // a tolerance near a pixel moves about half of them.
    const PathOnSurface none;
    canvas_.renderer().SetSurface({&mesh, &none});
    const QImage surfaceAlone = canvas_.Draw(data_, view);
    int pathPixels = 0;
    int moved = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        pathPixels += pieces.pixel(x, y) != surfaceAlone.pixel(x, y) ? 1 : 0;
        moved += pieces.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(pathPixels, 10000);
    EXPECT_LE(moved, pathPixels / 3);
  }
  canvas_.renderer().SetSurface({});
}

}  // namespace
}  // namespace orvane::app::testing
