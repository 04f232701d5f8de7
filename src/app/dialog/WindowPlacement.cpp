#include "dialog/WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "dialog/Resources.h"

namespace orvane::app {
namespace {

bool IsViewButton(int id) { return id >= kPanLeftButton && id <= kModifiedButton; }

bool IsViewGroup(const ControlTemplate& control) {
  return control.kind == ControlKind::kGroupBox && control.text == "View";
}

}  // namespace

void FollowWindowSize(DialogWindow& dialog, QWidget* preview) {
  const int dx = std::max(0, dialog.width() - dialog.minimumWidth());
  const int dy = std::max(0, dialog.height() - dialog.minimumHeight());
  for (const DialogWindow::PlacedControl& placed : dialog.placedControls()) {
    QRect place = placed.place;
    if (IsViewButton(placed.control->id)) {
      place.translate(dx, 0);
    } else if (IsViewGroup(*placed.control)) {
      place.adjust(0, 0, dx, dy);
    } else if (placed.control->id == kStatusLine) {
      place.translate(0, dy);
      place.setWidth(place.width() + dx);
    } else if (placed.control->rect.y >= kProbePanelTop) {
      place.translate(0, dy);  // the Probe panel, below the growing preview
    } else {
      continue;
    }
    placed.widget->setGeometry(place);
  }
  if (preview != nullptr) {
    preview->setGeometry(
        dialog.MapDialogRect(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom)
            .adjusted(0, 0, dx, dy));
  }
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame's size is known once the window system has decorated a window; until
  // then the window is centred as if it had none.
  const QMargins frame =
      window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  QRect outer(QPoint(0, 0), window.size().grownBy(frame));
  outer.moveCenter(area.center());
  // Larger than the screen, it keeps its title bar on it.
  outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
  window.move(outer.topLeft());
}

}  // namespace orvane::app
