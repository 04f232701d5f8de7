// The mouse and the keys in the preview, added to the view buttons: a drag with the left
// button turns the picture, with the middle or right button moves it, the wheel zooms
// about the pointer, a double-click frames the whole toolpath again; the arrow keys pan
// (with Shift they turn), + and - zoom, Home frames. It watches whatever widget the
// preview is, so the dialog's tests drive it on a stand-in as well.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

#include "preview/ViewState.h"

class QWidget;

namespace orvane::app {

class PreviewMouse : public QObject {
 public:
  // Watches `preview` (which must outlive this object), changes `view`, and calls
  // `repaint` after every change.
  PreviewMouse(QWidget* preview, ViewState& view, std::function<void()> repaint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnKey(int key, bool shift);
  void Changed();

  QWidget* preview_;
  ViewState& view_;
  std::function<void()> repaint_;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  QPointF lastPosition_;
};

}  // namespace orvane::app
