// The preview's drawing in plain OpenGL 1.x: the loaded segment file as blue lines,
// yellow dots at the second points in the probe-point view, and a grey grid in the plane
// Z = 0 over the header's area, seen through an orthographic projection. It draws into
// whatever context and framebuffer are current, so the window and the tests share it.
#pragma once

#include <vector>

#include "preview/SegmentFile.h"
#include "preview/ViewState.h"

namespace orvane::app {

// How the records reach OpenGL. Both give the same picture; client-side vertex arrays
// (OpenGL 1.1) keep the largest files fast, one call per vertex is kept to compare.
enum class VertexSubmission { kVertexArrays, kImmediate };

class PreviewRenderer {
 public:
  // The fixed state and the viewport, for a view of `width` x `height` pixels. The
  // context must be current.
  void InitGL(int width, int height);

  // Frames `view` from the header (its extents and grid step are kept there for the pan
  // buttons) and draws the whole picture. Presenting the frame is the caller's.
  void RenderScene(const SegmentData& data, ViewState& view);

  void SetSubmission(VertexSubmission submission) { submission_ = submission; }

  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }

 private:
  void ApplyFixedState() const;
  void DrawSegments(const SegmentData& data, const ViewState& view);
  void DrawRecordArrays(const std::vector<SegmentRecord>& records, const ViewState& view);
  void DrawRecordsImmediate(const std::vector<SegmentRecord>& records, const ViewState& view) const;
  void DrawGrid(const SegmentHeader& header, float step);

  int viewWidth_ = 0;
  int viewHeight_ = 0;
  float aspect_ = 1.0f;
  VertexSubmission submission_ = VertexSubmission::kVertexArrays;
  std::vector<SegmentRecord> shifted_;  // records with the Z shift applied, reused
  std::vector<float> gridVertices_;     // one batch of grid lines, reused
};

}  // namespace orvane::app
