/*
 * Turns mouse, wheel and key events of the preview widget into changes of the shared view state,
 * then asks for a repaint. Installed as the widget's event filter, it sees each event first:
 * returning true keeps the event from the widget, false lets it go on. A drag lives in two fields,
 * which a press sets, moves read and the matching release ends.
 */
#include "preview/PreviewMouse.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "preview/ViewGestures.h"

namespace orvane::app {

PreviewMouse::PreviewMouse(QWidget* preview, ViewState& view, std::function<void()> repaint)
    : QObject(preview), preview_(preview), view_(view), repaint_(std::move(repaint)) {
  // A click gives the keys to the preview; Tab passes it by, as the dialog's order says.
  preview_->setFocusPolicy(Qt::ClickFocus);
  preview_->installEventFilter(this);
}

void PreviewMouse::Changed() {
  if (repaint_) repaint_();
}

// Changes the view but does not repaint: true tells eventFilter to take the key and call Changed.
// Shift matters for the arrows alone, so plus works whether or not the layout needs Shift for it.
bool PreviewMouse::OnKey(int key, bool shift) {
  auto press = [this](ViewButton button) {
    PressViewButton(view_, button);
    return true;
  };
  switch (key) {
    case Qt::Key_Left:
      return press(shift ? ViewButton::kRotateLeft : ViewButton::kPanLeft);
    case Qt::Key_Right:
      return press(shift ? ViewButton::kRotateRight : ViewButton::kPanRight);
    case Qt::Key_Up:
      return press(shift ? ViewButton::kRotateUp : ViewButton::kPanUp);
    case Qt::Key_Down:
      return press(shift ? ViewButton::kRotateDown : ViewButton::kPanDown);
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return press(ViewButton::kZoomIn);
    case Qt::Key_Minus:
      return press(ViewButton::kZoomOut);
    case Qt::Key_Home:
      FrameWholeToolpath(view_);
      return true;
    default:
      return false;
  }
}

bool PreviewMouse::eventFilter(QObject* watched, QEvent* event) {
  if (watched != preview_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The first button pressed owns the drag; a second one pressed meanwhile cannot switch it
      // from turning to panning.
      if (dragButton_ == Qt::NoButton) {
        dragButton_ = mouse->button();
        lastPosition_ = mouse->position();
      }
      return false;  // the widget still takes the focus
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (dragButton_ == Qt::NoButton || !(mouse->buttons() & dragButton_)) return false;
      const QPointF delta = mouse->position() - lastPosition_;
      // Each step counts from the previous move, not from the press: x at 10, 14, 15 gives 4, then
      // 1. Otherwise the distance already covered would be added again.
      lastPosition_ = mouse->position();
      if (dragButton_ == Qt::LeftButton) {
        RotateByDrag(view_, static_cast<float>(delta.x()), static_cast<float>(delta.y()));
      } else {
        PanByDrag(view_, static_cast<float>(delta.x()), static_cast<float>(delta.y()),
                  preview_->height());
      }
      Changed();
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == dragButton_) dragButton_ = Qt::NoButton;
      return false;
    // Qt sends this in place of the second press, so no drag starts from it.
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      FrameWholeToolpath(view_);
      Changed();
      return true;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      const int notches = wheel->angleDelta().y();
      // A purely sideways scroll has no vertical part and goes on to the widget without a repaint.
      if (notches == 0) return false;
      ZoomAt(view_, WheelZoomFactor(notches), static_cast<float>(wheel->position().x()),
             static_cast<float>(wheel->position().y()), preview_->width(), preview_->height());
      Changed();
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!OnKey(key->key(), (key->modifiers() & Qt::ShiftModifier) != 0)) return false;
      Changed();
      return true;
    }
    case QEvent::ContextMenu:
      return true;  // the right button pans here; the About menu is elsewhere in the dialog
    default:
      return false;
  }
}

}  // namespace orvane::app
