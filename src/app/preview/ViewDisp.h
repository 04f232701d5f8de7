// The preview window in the "View" group: an OpenGL widget that hands its set-up and
// every paint to PreviewRenderer, drawing the dialog's loaded segment data as the view
// state says.
#pragma once

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include "dialog/PreviewWindow.h"
#include "preview/PreviewRenderer.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"

namespace orvane::app {

class CViewDisp : public QOpenGLWidget, public PreviewWindow {
 public:
  CViewDisp(QWidget* parent, const SegmentData& segments, ViewState& view);

  // Double-buffered RGBA with 24 colour bits and 32 depth bits where available, in a
  // context that accepts OpenGL 1.x calls.
  static QSurfaceFormat RequestedFormat();
  // The picture has no alpha channel; the grid's blending would otherwise leave it
  // translucent where it meets the rest of the window.
  static constexpr GLenum kTextureFormat = GL_RGB8;

  QWidget* Widget() override { return this; }
  // False when no such context can be made here (no OpenGL, or only OpenGL ES).
  bool InitGL() override;
  void Invalidate() override { update(); }

  PreviewRenderer& renderer() { return renderer_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  // The viewport and the aspect stay as they were set up: the window keeps its size.
  void resizeGL(int, int) override {}

 private:
  const SegmentData& data_;
  ViewState& view_;
  PreviewRenderer renderer_;
};

}  // namespace orvane::app
