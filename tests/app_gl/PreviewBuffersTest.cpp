// The renderer keeps the records and the surface in buffer objects of the context, and
// what is drawn over the surface joined for the zoom: a frame after a change draws what
// a renderer that never saw the earlier state draws, and the objects go with ReleaseGL,
// after which the picture is drawn from memory unchanged.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>
#include <QOpenGLFunctions>
#include <functional>
#include <vector>

#include "preview/PathByHeight.h"
#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "preview/ViewState.h"
#include "support/GlCanvas.h"
#include "support/GridMesh.h"

namespace orvane::app::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr GLuint kNamesLookedAt = 64;  // buffer names checked for still being objects

// What one picture is drawn from.
struct Scene {
  SegmentData data;
  ViewState view;
  SurfaceMesh mesh;
  PathOnSurface path;
  bool surface = false;
  bool path_shown = false;
};

ProbeGrid Tilted(double slope) {
  ProbeGrid grid;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) grid.at(c, r) = {20.0 * c, 20.0 * r, slope * (c - r)};
  }
  return grid;
}

Scene StartScene() {
  Scene scene;
  scene.data.header = {0, 0, -2, 60, 60, 2};
  for (int i = 0; i < 12; ++i) {
    const auto x = static_cast<float>(5 * i);
    scene.data.records.push_back({x, 5, -0.5f, x + 4, 55, 0.5f});
  }
  scene.mesh = orvane::testing::MeshOfGrid(Tilted(0.1), 4, 4, {}, 10.0);
  // Rows of short pieces that zigzag by less than the view at zoom 1 shows, but not at
  // zoom 8: what is drawn joined at the one must be drawn apart at the other.
  for (int row = 0; row < 12; ++row) {
    const auto x = static_cast<float>(5 * row + 2);
    for (int k = 0; k < 200; ++k) {
      const float wiggle = k % 2 == 0 ? 0.02f : -0.02f;
      scene.path.records.push_back({x + wiggle, 5 + 0.25f * static_cast<float>(k), 0.5f, x - wiggle,
                                    5 + 0.25f * static_cast<float>(k + 1), 0.5f});
    }
  }
  for (std::size_t i = 0; i < 2 * scene.path.records.size(); ++i) {
    scene.path.colours.insert(scene.path.colours.end(), {250, 200, 10});
  }
  // Tilted, so that a change of Z moves the picture.
  for (int press = 0; press < 3; ++press) PressViewButton(scene.view, ViewButton::kRotateDown);
  return scene;
}

SurfaceDrawing DrawingOf(const Scene& scene) {
  return {scene.surface ? &scene.mesh : nullptr, scene.path_shown ? &scene.path : nullptr};
}

QImage Draw(GlCanvas& canvas, Scene& scene) {
  unsigned error = 0;
  QImage image = canvas.Draw(scene.data, scene.view, VertexSubmission::kVertexArrays, &error);
  EXPECT_EQ(error, static_cast<unsigned>(GL_NO_ERROR));
  return image;
}

// How many of the first buffer names are buffer objects of the canvas's context.
int BufferObjects(const GlCanvas& canvas) {
  QOpenGLFunctions* gl = canvas.context().functions();
  int count = 0;
  for (GLuint name = 1; name <= kNamesLookedAt; ++name) count += gl->glIsBuffer(name) ? 1 : 0;
  return count;
}

class PreviewBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!canvas_.error().empty()) GTEST_SKIP() << "no OpenGL here: " << canvas_.error();
    // Mesa's contexts have them: the tests below would otherwise draw from memory alone.
    ASSERT_TRUE(canvas_.renderer().HasBufferObjects());
  }

  GlCanvas canvas_{kWidth, kHeight};
};

TEST_F(PreviewBuffersTest, AFrameAfterAChangeDrawsWhatAFreshRendererDraws) {
  struct Case {
    const char* name;
    bool surface;
    bool path;
    bool probeView;
    std::function<void(Scene&)> change;
    bool handOver;  // the change goes with a SetSurface, as the dialog makes it
  };
  const Case cases[] = {
      {"records loaded again, as many as before", false, false, false,
       [](Scene& s) {
         for (SegmentRecord& r : s.data.records) r.y2 -= 20;
         ++s.data.revision;
       },
       false},
      {"fewer records", false, false, false, [](Scene& s) { s.data.records.resize(5); }, false},
      {"another Z shift in the probe-point view", false, false, true,
       [](Scene& s) { SelectViewMode(s.view, ViewMode::kMapData, 25.0); }, false},
      {"a new surface in the same place", true, false, false,
       [](Scene& s) { s.mesh = orvane::testing::MeshOfGrid(Tilted(-0.3), 4, 4, {}, 30.0); }, true},
      {"records under the height map loaded again", true, false, false,
       [](Scene& s) {
         for (SegmentRecord& r : s.data.records) r.x2 += 4;
         ++s.data.revision;
       },
       false},
      {"the path over the surface zoomed in", true, true, false,
       [](Scene& s) {
         for (int press = 0; press < 28; ++press) PressViewButton(s.view, ViewButton::kZoomIn);
       },
       false},
      {"a new path in the same place", true, true, false,
       [](Scene& s) {
         for (SegmentRecord& r : s.path.records) r.x2 += 3;
         for (std::uint8_t& c : s.path.colours) c = static_cast<std::uint8_t>(c / 2);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = StartScene();
    scene.surface = c.surface;
    scene.path_shown = c.path;
    if (c.probeView) SelectViewMode(scene.view, ViewMode::kMapData, 0.0);
    canvas_.renderer().SetSurface(DrawingOf(scene));
    const QImage before = Draw(canvas_, scene);

    c.change(scene);
    if (c.handOver) canvas_.renderer().SetSurface(DrawingOf(scene));
    const QImage after = Draw(canvas_, scene);

    GlCanvas fresh(kWidth, kHeight);
    fresh.renderer().SetSurface(DrawingOf(scene));
    const QImage truth = Draw(fresh, scene);
    EXPECT_FALSE(truth == before) << "the change does not show";
    EXPECT_TRUE(after == truth) << "the earlier state is still drawn";
    canvas_.renderer().SetSurface({});
  }
}

TEST_F(PreviewBuffersTest, ReleaseDeletesTheBuffersAndMemoryDrawsTheSamePicture) {
  Scene scene = StartScene();
  scene.surface = true;
  scene.path_shown = true;
  canvas_.renderer().SetSurface(DrawingOf(scene));
  const QImage fromBuffers = Draw(canvas_, scene);
  scene.surface = scene.path_shown = false;
  canvas_.renderer().SetSurface(DrawingOf(scene));
  const QImage recordsFromBuffers = Draw(canvas_, scene);
  // The records, the surface with its triangles, the path.
  EXPECT_GE(BufferObjects(canvas_), 4);

  canvas_.renderer().ReleaseGL();
  EXPECT_FALSE(canvas_.renderer().HasBufferObjects());
  EXPECT_EQ(BufferObjects(canvas_), 0);
  EXPECT_TRUE(Draw(canvas_, scene) == recordsFromBuffers);
  scene.surface = scene.path_shown = true;
  canvas_.renderer().SetSurface(DrawingOf(scene));
  EXPECT_TRUE(Draw(canvas_, scene) == fromBuffers);
  EXPECT_EQ(BufferObjects(canvas_), 0);

  // As in a context made again.
  const QOpenGLContext& context = canvas_.context();
  canvas_.renderer().CreateGL(
      [&context](const char* name) { return context.getProcAddress(name); });
  EXPECT_TRUE(canvas_.renderer().HasBufferObjects());
  EXPECT_TRUE(Draw(canvas_, scene) == fromBuffers);
  EXPECT_GE(BufferObjects(canvas_), 3);
}

}  // namespace
}  // namespace orvane::app::testing
