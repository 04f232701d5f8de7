// Jogging by keys: while one of the jog buttons has the focus (click one first), the arrow
// keys jog X and Y and Page Up and Page Down jog Z, a step for each press. A key held down
// repeats nothing: grbl would queue every repeat and run on after the key is let go.
#pragma once

#include <QObject>
#include <functional>

namespace orvane::app {

class JogKeys : public QObject {
  Q_OBJECT

 public:
  // `jog` is called with the axis ('X', 'Y', 'Z') and the direction (+1, -1).
  JogKeys(QObject* parent, std::function<void(char axis, int direction)> jog)
      : QObject(parent), jog_(std::move(jog)) {}

  // Jogs for the keys pressed while `button` has the focus.
  void Watch(QObject* button) { button->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(char, int)> jog_;
};

}  // namespace orvane::app
