// The preview window in the "View" group: an OpenGL widget that hands its set-up and
// every paint to PreviewRenderer, drawing the dialog's loaded segment data as the view
// state says.
#pragma once

#include <QLabel>
#include <QOpenGLWidget>
#include <QString>
#include <QSurfaceFormat>

#include "dialog/PreviewWindow.h"
#include "preview/PreviewRenderer.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"

namespace orvane::app {

class CViewDisp : public QOpenGLWidget, public PreviewWindow {
 public:
  CViewDisp(QWidget* parent, const SegmentData& segments, ViewState& view);
  ~CViewDisp() override;
  CViewDisp(const CViewDisp&) = delete;
  CViewDisp& operator=(const CViewDisp&) = delete;

  // Double-buffered RGBA with 24 colour bits and 32 depth bits where available, in a
  // context that accepts OpenGL 1.x calls.
  static QSurfaceFormat RequestedFormat();
  // The picture has no alpha channel; the grid's blending would otherwise leave it
  // translucent where it meets the rest of the window.
  static constexpr GLenum kTextureFormat = GL_RGB8;

  QWidget* Widget() override { return this; }
  // Why no context of the requested kind can be made here (no OpenGL at all, or only
  // OpenGL ES); empty when one can. Asked before the widget is made: a QOpenGLWidget
  // without a context takes the whole program down at its first paint.
  static QString WhyNoContext();

  // False when no such context can be made here.
  bool InitGL() override;
  void Invalidate() override { update(); }
  void SetSurface(const SurfaceDrawing& surface) override;

  PreviewRenderer& renderer() { return renderer_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  // The window grows with the dialog: the viewport and the aspect follow it.
  void resizeGL(int width, int height) override;
  // Over a probe point of the surface, the tooltip names it: column, row, X, Y, Z.
  bool event(QEvent* event) override;

 private:
  // Deletes the renderer's objects in the widget's context: before the context goes,
  // which the widget may replace while it lives (moved to another window) and destroys
  // with itself.
  void ReleaseGL();

  const SegmentData& data_;
  ViewState& view_;
  PreviewRenderer renderer_;
};

// Stands where the preview would be when it cannot be set up, and says why.
class NoPreview : public QLabel, public PreviewWindow {
 public:
  NoPreview(QWidget* parent, const QString& reason);

  QWidget* Widget() override { return this; }
  bool InitGL() override { return false; }
  void Invalidate() override {}
};

}  // namespace orvane::app
