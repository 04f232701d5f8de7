// What the main dialog needs of its preview window: a widget to place, the drawing set-up
// that decides whether start-up goes on, and a repaint.
#pragma once

#include "preview/PreviewRenderer.h"

class QWidget;

namespace orvane::app {

class PreviewWindow {
 public:
  virtual ~PreviewWindow() = default;
  virtual QWidget* Widget() = 0;
  // Checks that a drawing context of the kind the preview needs can be made.
  virtual bool InitGL() = 0;
  // Repaints the whole window from the data and the view state.
  virtual void Invalidate() = 0;
  // The probed surface to draw with the segments, or none; the window repaints. A
  // window that draws nothing keeps no surface.
  virtual void SetSurface(const SurfaceDrawing& surface) { static_cast<void>(surface); }
};

}  // namespace orvane::app
