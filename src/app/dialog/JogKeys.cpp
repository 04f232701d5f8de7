#include "dialog/JogKeys.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvane::app {

bool JogKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  char axis = 0;
  int direction = 0;
  switch (key->key()) {
    case Qt::Key_Left:
      axis = 'X', direction = -1;
      break;
    case Qt::Key_Right:
      axis = 'X', direction = 1;
      break;
    case Qt::Key_Down:
      axis = 'Y', direction = -1;
      break;
    case Qt::Key_Up:
      axis = 'Y', direction = 1;
      break;
    case Qt::Key_PageDown:
      axis = 'Z', direction = -1;
      break;
    case Qt::Key_PageUp:
      axis = 'Z', direction = 1;
      break;
    default:
      return false;
  }
  // Taken either way, so that the arrows do not move the focus off the jog buttons.
  if (!key->isAutoRepeat()) jog_(axis, direction);
  return true;
}

}  // namespace orvane::app
