// Loading and drawing the largest segment files that Run writes: one million records,
// drawn from the buffer objects they are kept in and, for comparison in the same run,
// from memory at every frame (client-side arrays, as a context without buffer objects
// draws) and with one call per vertex; and the same path with the height map of the
// largest probe grid (200 x 200 points). A frame counts once it is finished: glFinish and
// a pixel read back. Needs a display: run under `xvfb-run -a`; the renderer is named in
// the context lines (gl_renderer), llvmpipe for Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "job/JobSettings.h"
#include "preview/PathByHeight.h"
#include "preview/PathThinning.h"
#include "preview/SegmentFile.h"
#include "preview/SurfacePreview.h"
#include "preview/ViewState.h"
#include "support/GlCanvas.h"
#include "support/TempDir.h"

namespace {

using orvane::SegmentData;
using orvane::ViewState;
using orvane::app::VertexSubmission;
using orvane::app::testing::GlCanvas;

constexpr int kRecords = 1'000'000;
// The preview's size in pixels with the 8-point dialog font.
constexpr int kViewWidth = 465;
constexpr int kViewHeight = 334;

// A finishing pass over a 100 x 100 area, as Run writes it: rows 0.1 apart, each cut into
// pieces of 0.1 that start where the one before ended, following a gently warped surface.
const std::string& SegmentFilePath() {
  static orvane::testing::TempDir folder;
  static const std::string path = [] {
    const std::string file = folder.File("DRAWNG.TMP");
    orvane::SegmentWriter writer;
    writer.BeginSegmentFile(file);
    constexpr int kPiecesPerRow = 1000;
    for (int i = 0; i < kRecords; ++i) {
      const int row = i / kPiecesPerRow;
      const int piece = i % kPiecesPerRow;  // back and forth, row after row
      const int from = row % 2 == 0 ? piece : kPiecesPerRow - piece;
      const int to = row % 2 == 0 ? from + 1 : from - 1;
      const float y = 0.1f * static_cast<float>(row);
      const float x1 = 0.1f * static_cast<float>(from);
      const float x2 = 0.1f * static_cast<float>(to);
      const float z1 = -0.5f + 0.001f * x1 - 0.0005f * y;
      const float z2 = -0.5f + 0.001f * x2 - 0.0005f * y;
      writer.WriteSegment(x1, y, z1, x2, y, z2);
    }
    writer.FinishSegmentFile(0, 0, -1, 100, 100, 0);
    return file;
  }();
  return path;
}

const SegmentData& LoadedData() {
  static const SegmentData data = [] {
    SegmentData loaded;
    orvane::LoadSegmentFile(SegmentFilePath(), loaded);
    return loaded;
  }();
  return data;
}

// Made and destroyed in main(), within the life of the application object.
GlCanvas* sharedCanvas = nullptr;
// A canvas of a few pixels: Mesa's software rasteriser then has almost nothing to fill,
// and what is left is the cost of handing the records to OpenGL, which is what a
// hardware renderer would mostly spend its time on.
GlCanvas* tinyCanvas = nullptr;
constexpr int kTinySize = 4;

GlCanvas& Canvas() { return *sharedCanvas; }

void BM_LoadSegmentFile(benchmark::State& state) {
  const std::string& path = SegmentFilePath();
  for (auto _ : state) {
    SegmentData data;
    orvane::LoadSegmentFile(path, data);
    benchmark::DoNotOptimize(data.records.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadSegmentFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A benchmark argument: 0 the buffer objects, 1 one call per vertex, 2 client-side
// arrays.
VertexSubmission SubmissionOf(std::int64_t argument) {
  if (argument == 1) return VertexSubmission::kImmediate;
  return argument == 2 ? VertexSubmission::kClientArrays : VertexSubmission::kVertexArrays;
}

std::string SubmissionLabel(GlCanvas& canvas, std::int64_t argument) {
  if (argument == 1) return "one call per vertex";
  if (argument == 2) return "client-side arrays";
  return canvas.renderer().HasBufferObjects() ? "buffer objects" : "no buffer objects here";
}

// Waits for the frame: the pixel read returns only once the drawing is done.
void FinishFrame(GlCanvas& canvas) {
  canvas.Finish();
  GLubyte pixel[4] = {};
  QOpenGLContext::currentContext()->functions()->glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                                              pixel);
  benchmark::DoNotOptimize(pixel);
}

// Repaints `canvas` with the loaded records for as long as the benchmark runs. range(0):
// the submission (SubmissionOf).
void DrawRepeatedly(benchmark::State& state, GlCanvas& canvas, ViewState view,
                    const std::string& viewLabel) {
  if (!canvas.error().empty()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  const SegmentData& data = LoadedData();
  const VertexSubmission submission = SubmissionOf(state.range(0));
  for (auto _ : state) {
    canvas.DrawOnly(data, view, submission);
    FinishFrame(canvas);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.records.size()));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(SubmissionLabel(canvas, state.range(0)) + viewLabel);
}

// One repaint: the whole picture drawn and finished. range(1) 1: the probe-point view
// (dots and the Z shift).
void BM_Draw(benchmark::State& state) {
  ViewState view;
  if (state.range(1) == 1) orvane::SelectViewMode(view, orvane::ViewMode::kMapData, 1.0);
  DrawRepeatedly(state, Canvas(), view, state.range(1) == 1 ? ", probe-point view" : "");
}
BENCHMARK(BM_Draw)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"submission", "dots"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same on a 4 x 4 canvas, where hardly a pixel is drawn: the cost of sending the
// records alone.
void BM_Submit(benchmark::State& state) { DrawRepeatedly(state, *tinyCanvas, ViewState{}, ""); }
BENCHMARK(BM_Submit)
    ->DenseRange(0, 2)
    ->ArgName("submission")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What pressing "Modified" costs: the load, then the first repaint.
void BM_LoadAndDraw(benchmark::State& state) {
  GlCanvas& canvas = Canvas();
  if (!canvas.error().empty()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  const VertexSubmission submission = SubmissionOf(state.range(0));
  const std::string& path = SegmentFilePath();
  for (auto _ : state) {
    SegmentData data;
    orvane::LoadSegmentFile(path, data);
    ViewState view;
    canvas.DrawOnly(data, view, submission);
    FinishFrame(canvas);
  }
  state.SetLabel(SubmissionLabel(canvas, state.range(0)));
}
BENCHMARK(BM_LoadAndDraw)
    ->DenseRange(0, 2)
    ->ArgName("submission")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Bug: a header framing 1e8 (one stray coordinate in a program) once drew a million grid
// lines per axis on every repaint, 12.7 s with the window frozen; 1e9 took minutes. The
// grid step now keeps the lines near a thousand per axis: a repaint of such a file costs
// about what an ordinary one does. range(0): the extent's power of ten.
void BM_DrawHugeHeader(benchmark::State& state) {
  GlCanvas& canvas = Canvas();
  if (!canvas.error().empty()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  const float extent = std::pow(10.0f, static_cast<float>(state.range(0)));
  SegmentData data;
  data.header = {0, 0, 0, extent, extent, 0};
  data.records = {{0, 0, 0, extent, extent, 0}, {1, 1, 0, 2, 2, 0}};
  ViewState view;
  for (auto _ : state) {
    canvas.DrawOnly(data, view, VertexSubmission::kVertexArrays);
    FinishFrame(canvas);
  }
  state.counters["grid_step"] = static_cast<double>(view.gridStep);
  state.SetLabel("header 0 .. 1e" + std::to_string(state.range(0)));
}
BENCHMARK(BM_DrawHugeHeader)->Arg(2)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest probe grid over the path's area: 200 x 200 points, gently warped.
const orvane::SurfacePreview& LargestSurface() {
  static const auto surface = [] {
    auto job = std::make_unique<orvane::JobSettings>(orvane::MakeStartJob(""));
    job->xEnd = job->yEnd = 100;
    job->xPoints = job->yPoints = orvane::ProbeGrid::kMaxPoints;
    const double step = 100.0 / (orvane::ProbeGrid::kMaxPoints - 1);
    auto probed = std::make_shared<orvane::ProbedSurface>();
    for (int c = 0; c < job->xPoints; ++c) {
      for (int r = 0; r < job->yPoints; ++r) {
        const double x = c * step;
        const double y = r * step;
        probed->grid.at(c, r) = {
            x, y, 0.001 * x - 0.0005 * y + 0.02 * std::sin(x / 10) * std::cos(y / 15)};
      }
    }
    return std::make_unique<orvane::SurfacePreview>(*job, std::move(probed),
                                                    std::vector<orvane::SuspectPoint>{}, "mm");
  }();
  return *surface;
}

// One repaint of the Modified view with the height map on at the dialog's start size:
// the 200 x 200 surface and the million records over it, lifted onto it and coloured by
// height (with the dark edge) or not, as the dialog hands them over. range(0): the
// exaggeration; range(1) 1: coloured; range(2): the submission (SubmissionOf). What is
// built once per change (the mesh, the lifted path) is timed apart from the repaint, in
// BM_BuildHeightMap; range(3) 1: the surface handed over again before every frame, as a
// change of the exaggeration or the colouring does, so that the frame sends it again;
// range(4): the zoom, which makes the view show more of the path's detail.
void BM_DrawHeightMap(benchmark::State& state) {
  GlCanvas& canvas = Canvas();
  if (!canvas.error().empty()) {
    state.SkipWithError(canvas.error().c_str());
    return;
  }
  const double exaggeration = static_cast<double>(state.range(0));
  const bool coloured = state.range(1) == 1;
  const VertexSubmission submission = SubmissionOf(state.range(2));
  const bool handedOverEachFrame = state.range(3) == 1;
  const orvane::SurfacePreview& surface = LargestSurface();
  const orvane::SurfaceMesh mesh = surface.Mesh(exaggeration);
  orvane::PathOnSurface path;
  orvane::app::SurfaceDrawing drawing{&mesh, nullptr};
  if (coloured || exaggeration != 1.0) {
    orvane::LiftPathOntoSurface(LoadedData().records, surface.heights(), exaggeration,
                                surface.range(), coloured, path);
    drawing.path = &path;
  }
  canvas.renderer().SetSurface(drawing);
  ViewState view;
  orvane::PressViewButton(view, orvane::ViewButton::kRotateUp);  // a tilted look, as in use
  view.zoom = static_cast<float>(state.range(4));
  for (auto _ : state) {
    if (handedOverEachFrame) canvas.renderer().SetSurface(drawing);
    canvas.DrawOnly(LoadedData(), view, submission);
    FinishFrame(canvas);
  }
  canvas.renderer().SetSurface({});
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(
      "200 x 200 points, 1 M records" + std::string(coloured ? " coloured" : "") + ", x" +
      std::to_string(state.range(0)) + ", " + SubmissionLabel(canvas, state.range(2)) +
      (handedOverEachFrame ? ", sent again" : "") + ", zoom " + std::to_string(state.range(4)));
}
BENCHMARK(BM_DrawHeightMap)
    ->ArgsProduct({{1, 100}, {0, 1}, {0, 2}, {0}, {1}})
    ->Args({100, 1, 0, 1, 1})
    ->Args({100, 1, 0, 0, 2})
    ->Args({100, 1, 0, 0, 8})
    ->ArgNames({"exaggeration", "coloured", "submission", "sent_again", "zoom"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a change of the surface, the exaggeration or the loaded path costs before the
// repaint: the mesh of 200 x 200 points and the million records lifted and coloured.
void BM_BuildHeightMap(benchmark::State& state) {
  const orvane::SurfacePreview& surface = LargestSurface();
  orvane::PathOnSurface path;
  for (auto _ : state) {
    const orvane::SurfaceMesh mesh = surface.Mesh(10.0);
    orvane::LiftPathOntoSurface(LoadedData().records, surface.heights(), 10.0, surface.range(),
                                true, path);
    benchmark::DoNotOptimize(mesh.vertices.data());
    benchmark::DoNotOptimize(path.records.data());
  }
}
BENCHMARK(BM_BuildHeightMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the renderer does on its own before the first frame of a path, and whenever the
// zoom doubles or halves the tolerance: the million records lifted and coloured, joined
// at the start view's tolerance (a quarter pixel, 2^-4 units here).
void BM_JoinPath(benchmark::State& state) {
  const orvane::SurfacePreview& surface = LargestSurface();
  orvane::PathOnSurface path;
  orvane::LiftPathOntoSurface(LoadedData().records, surface.heights(), 100.0, surface.range(), true,
                              path);
  orvane::PathOnSurface joined;
  for (auto _ : state) {
    orvane::ThinPath(path.records, path.colours, {1.0 / 16, 2}, joined);
    benchmark::DoNotOptimize(joined.records.data());
  }
  state.counters["pieces_left"] = static_cast<double>(joined.records.size());
}
BENCHMARK(BM_JoinPath)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "Drawing needs a display: run under xvfb-run -a.\n");
    return 1;
  }
  QGuiApplication application(argc, argv);
  auto drawingCanvas = std::make_unique<GlCanvas>(kViewWidth, kViewHeight);
  auto submissionCanvas = std::make_unique<GlCanvas>(kTinySize, kTinySize);
  sharedCanvas = drawingCanvas.get();
  tinyCanvas = submissionCanvas.get();
  if (drawingCanvas->error().empty()) {
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    for (const auto& [key, name] :
         {std::pair{"gl_renderer", GL_RENDERER}, std::pair{"gl_version", GL_VERSION}}) {
      const auto* text = reinterpret_cast<const char*>(gl->glGetString(name));
      benchmark::AddCustomContext(key, text != nullptr ? text : "?");
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  sharedCanvas = nullptr;
  tinyCanvas = nullptr;
  submissionCanvas.reset();
  drawingCanvas.reset();
  benchmark::Shutdown();
  return 0;
}
