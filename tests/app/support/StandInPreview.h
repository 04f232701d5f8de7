// A preview window that draws nothing, for dialog tests on a platform without OpenGL: it
// reports the set-up result it is given and counts the repaints asked for.
#pragma once

#include <QWidget>

#include "dialog/PreviewWindow.h"

namespace orvane::app::testing {

class StandInPreview : public QWidget, public PreviewWindow {
 public:
  StandInPreview(QWidget* parent, bool canDraw) : QWidget(parent), canDraw_(canDraw) {}

  QWidget* Widget() override { return this; }
  bool InitGL() override { return canDraw_; }
  void Invalidate() override { ++repaints; }

  int repaints = 0;

 private:
  bool canDraw_;
};

}  // namespace orvane::app::testing
