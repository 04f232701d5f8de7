// Where the main dialog's window and its controls go: centred on the screen when it
// first shows, the preview taking whatever room the window has beyond its smallest size.
#pragma once

#include <QWidget>

#include "dialog/DialogWindow.h"

namespace orvane::app {

// The controls keep their places; the preview (when there is one) and its group take the
// room that the window has beyond its smallest size, the view buttons stay beside the
// preview, and the status line at the foot.
void FollowWindowSize(DialogWindow& dialog, QWidget* preview);

// Centred on the screen under the pointer, frame included where it is known.
void CentreOnScreen(QWidget& window);

}  // namespace orvane::app
