// The preview's drawing in plain OpenGL 1.x: the loaded segment file as blue lines,
// yellow dots at the second points in the probe-point view, and a grey grid in the plane
// Z = 0 over the header's area, seen through an orthographic projection. With a surface
// handed over, also the probed surface as a lit mesh coloured by height, its probe
// points and suspect points, and the path as lifted onto it (coloured, when it is), in
// place of the grid. It draws into whatever context and framebuffer are current, so
// the window and the tests share it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "preview/PathByHeight.h"
#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "preview/ViewState.h"

namespace orvane::app {

// How the records reach OpenGL. Both give the same picture; client-side vertex arrays
// (OpenGL 1.1) keep the largest files fast, one call per vertex is kept to compare.
enum class VertexSubmission { kVertexArrays, kImmediate };

// What is drawn with the segments when the height map is on; the pointers are the
// caller's and must stay valid until the next SetSurface.
struct SurfaceDrawing {
  const SurfaceMesh* mesh = nullptr;  // null: no surface
  // Drawn in place of the loaded records when set: the path lifted onto the surface.
  const PathOnSurface* path = nullptr;
};

class PreviewRenderer {
 public:
  // The fixed state and the viewport, for a view of `width` x `height` pixels. The
  // context must be current.
  void InitGL(int width, int height);

  // Frames `view` from the header (its extents and grid step are kept there for the pan
  // buttons) and draws the whole picture. Presenting the frame is the caller's.
  void RenderScene(const SegmentData& data, ViewState& view);

  void SetSubmission(VertexSubmission submission) { submission_ = submission; }
  void SetSurface(const SurfaceDrawing& surface) { surface_ = surface; }

  // The probe mark of the surface last drawn nearest to the window pixel (x, y) (top row
  // 0), within `radius` pixels; nullopt when none is.
  std::optional<ProbeMark> MarkAt(double x, double y, double radius) const;

  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }

 private:
  void ApplyFixedState() const;
  void DrawSegments(const SegmentData& data, const ViewState& view);
  void DrawRecordArrays(const std::vector<SegmentRecord>& records, const ViewState& view);
  void DrawRecordsImmediate(const std::vector<SegmentRecord>& records, const ViewState& view) const;
  void DrawGrid(const SegmentHeader& header, float step);
  void DrawSurface(const SurfaceMesh& mesh);
  void DrawMarks(const SurfaceMesh& mesh);
  void DrawColouredPath(const PathOnSurface& path);

  int viewWidth_ = 0;
  int viewHeight_ = 0;
  float aspect_ = 1.0f;
  VertexSubmission submission_ = VertexSubmission::kVertexArrays;
  std::vector<SegmentRecord> shifted_;  // records with the Z shift applied, reused
  std::vector<float> gridVertices_;     // one batch of grid lines, reused
  SurfaceDrawing surface_;
  std::vector<float> markVertices_;  // probe marks, then suspect marks, reused
  // The transforms of the last frame, for finding what lies under the pointer.
  std::array<double, 16> modelView_{};
  std::array<double, 16> projection_{};
  std::array<int, 4> viewport_{};
};

}  // namespace orvane::app
