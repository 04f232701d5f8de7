// Our stand-in for the dialog framework: a dialog built from a DialogTemplate, its
// controls reached by id, and handlers bound to their notifications by id, as a message
// map binds them. The notifications are those an operator raises: a field losing the
// focus, a list entry picked, a button clicked. Setting a control from code raises none.
#pragma once

#include <QDialog>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/DialogTemplate.h"
#include "logic/ControlIds.h"

class QWidget;

namespace orvane::app {

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  // A control as the template made it, with its place in pixels.
  struct PlacedControl {
    const ControlTemplate* control;
    QWidget* widget;
    QRect place;
  };

  explicit DialogWindow(const DialogTemplate& dialog, QWidget* parent = nullptr);

  QWidget* Item(int id) const;  // null for an unknown id
  // Every control of the template, labels and group boxes too, in template order.
  const std::vector<PlacedControl>& placedControls() const { return placed_; }

  void SetItemText(int id, std::string_view text);
  // At most `maxBytes` bytes, whole characters (kMaxItemText, as the dialog's buffers cut it).
  std::string GetItemText(int id, std::size_t maxBytes = kMaxItemText) const;

  // Lists. An index outside the list leaves it without a selection; -1 means none, and
  // item data of an index outside the list is -1 too. SetItemText puts a text into the
  // field of a list that takes typed entries.
  void AddListEntry(int id, std::string_view text, int itemData);
  void ClearList(int id);
  void SetCurSel(int id, int index);
  int GetCurSel(int id) const;
  int GetItemData(int id, int index) const;

  void SetCheck(int id, bool checked);
  bool IsChecked(int id) const;

  // Pixels of the rectangle with the given corners in dialog units.
  QRect MapDialogRect(int left, int top, int right, int bottom) const;
  const BaseUnits& baseUnits() const { return baseUnits_; }

  // The message map. A field's handler runs every time it loses the focus, whether or
  // not its text changed, but not when a menu pops up over it.
  void OnClicked(int id, std::function<void()> handler);
  void OnKillFocus(int id, std::function<void()> handler);
  void OnSelChange(int id, std::function<void()> handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControl(const ControlTemplate& control);

  BaseUnits baseUnits_;
  std::map<int, QWidget*> items_;
  std::vector<PlacedControl> placed_;
  std::map<QObject*, std::vector<std::function<void()>>> killFocusHandlers_;
};

// The dialog font: the dialog units are measured on it.
QFont DialogFont();

// Base units of `font`, measured as the dialog manager measures them.
BaseUnits BaseUnitsOf(const QFont& font);

}  // namespace orvane::app
