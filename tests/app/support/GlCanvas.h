// An offscreen OpenGL canvas of a fixed size on which the preview's renderer draws the
// same picture as in the window, read back as an image.
#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>
#include <string>

#include "preview/PreviewRenderer.h"

namespace orvane::app::testing {

class GlCanvas {
 public:
  GlCanvas(int width, int height);
  ~GlCanvas();
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  // Empty when the canvas could be made; else why not.
  const std::string& error() const { return error_; }
  const QOpenGLContext& context() const { return context_; }
  // The renderer, to hand it a surface (SetSurface) or ask what lies where it drew.
  PreviewRenderer& renderer() { return renderer_; }

  // Draws as the window's paint does, and reads the picture back (top row first). Any
  // OpenGL error during the frame is returned in `glError`.
  QImage Draw(const SegmentData& data, ViewState& view,
              VertexSubmission submission = VertexSubmission::kVertexArrays,
              unsigned* glError = nullptr);

  // Draws without reading back, for timing.
  void DrawOnly(const SegmentData& data, ViewState& view, VertexSubmission submission);
  // Waits until the drawing is done.
  void Finish();

 private:
  int width_;
  int height_;
  std::string error_;
  QOpenGLContext context_;
  QOffscreenSurface surface_;
  std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
  PreviewRenderer renderer_;
};

}  // namespace orvane::app::testing
