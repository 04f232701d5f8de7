#include "dialog/DialogWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dialog/QtText.h"

namespace orvane::app {
namespace {

// The font the layout was drawn for is an 8-point sans serif with base units of 6 x 13
// pixels on a 96 dpi screen. DejaVu Sans Condensed gives exactly that; the others are
// fallbacks, the dialog units keep the proportions with them too.
constexpr int kDialogFontPoints = 8;
const QStringList kDialogFontFamilies = {"DejaVu Sans Condensed", "Liberation Sans Narrow",
                                         "DejaVu Sans", "Sans Serif"};

// A drop-down list is laid out with the height of its opened list; closed, it is as high
// as the edit fields beside it.
constexpr int kClosedListHeight = 14;  // dialog units

std::string CutToWholeCharacters(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Step back over UTF-8 continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

QRect ToQRect(const DialogRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// A drop-down list that opens as the template draws it: below its field, as high as the
// template's opened list, scrolling through the rest. Qt's own popup may otherwise take
// the whole height of the screen for fifty entries.
class DropDownList : public QComboBox {
 public:
  DropDownList(QWidget* parent, int openListPixels)
      : QComboBox(parent), openListPixels_(openListPixels) {
    // A plain list under the field rather than a menu laid over it.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  }

  void showPopup() override {
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup == this || popup == window()) return;
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QPoint below = mapToGlobal(QPoint(0, height()));
    popup->setGeometry(below.x(), below.y(), std::max(popup->width(), width()), openListPixels_);
    view()->scrollTo(view()->currentIndex());
  }

 private:
  int openListPixels_;
};

}  // namespace

QFont DialogFont() {
  QFont font;
  font.setFamilies(kDialogFontFamilies);
  font.setPointSize(kDialogFontPoints);
  return font;
}

BaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  return BaseUnitsFromMetrics(metrics.horizontalAdvance(ToQString(kBaseUnitSample)),
                              metrics.height());
}

DialogWindow::DialogWindow(const DialogTemplate& dialog, QWidget* parent) : QDialog(parent) {
  setFont(DialogFont());
  baseUnits_ = BaseUnitsOf(font());
  setWindowTitle(ToQString(dialog.caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  QRect client = ToQRect(MapControlRect({0, 0, dialog.width, dialog.height}, baseUnits_));
  if (dialog.resizable) {
    resize(client.size());
  } else {
    setFixedSize(client.size());
  }

  QWidget* previousStop = nullptr;
  for (const ControlTemplate& control : dialog.controls) {
    CreateControl(control);
    QWidget* widget = items_.count(control.id) != 0 ? items_[control.id] : nullptr;
    if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) continue;
    if (previousStop != nullptr) setTabOrder(previousStop, widget);
    previousStop = widget;
  }
}

void DialogWindow::CreateControl(const ControlTemplate& control) {
  QWidget* widget = nullptr;
  const QString text = ToQString(control.text);
  switch (control.kind) {
    case ControlKind::kGroupBox: {
      auto* group = new QGroupBox(text, this);
      group->setFocusPolicy(Qt::NoFocus);
      widget = group;
      break;
    }
    case ControlKind::kLabel: {
      auto* label = new QLabel(text, this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
      break;
    }
    case ControlKind::kIcon: {
      auto* icon = new QLabel(this);
      icon->setScaledContents(true);
      icon->setPixmap(windowIcon().pixmap(64, 64));
      widget = icon;
      break;
    }
    case ControlKind::kEdit:
    case ControlKind::kReadOnlyEdit: {
      auto* edit = new QLineEdit(text, this);
      if (control.kind == ControlKind::kReadOnlyEdit) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
      }
      widget = edit;
      break;
    }
    case ControlKind::kPushButton:
    case ControlKind::kDefaultPushButton: {
      auto* button = new QPushButton(text, this);
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::kDefaultPushButton);
      if (control.id == kOkId) connect(button, &QPushButton::clicked, this, &QDialog::accept);
      widget = button;
      break;
    }
    case ControlKind::kDropDownList:
    case ControlKind::kComboBox: {
      const int itemHeight = std::max(1, QFontMetrics(font()).height());
      const int closed = MulDiv(kClosedListHeight, baseUnits_.y, 8);
      const int open = MulDiv(control.rect.height, baseUnits_.y, 8);
      auto* list = new DropDownList(this, open - closed);
      if (control.kind == ControlKind::kComboBox) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);  // a typed entry is not added to the list
      }
      list->setMaxVisibleItems(std::max(1, (open - closed) / itemHeight));
      DialogRect rect = control.rect;
      rect.height = kClosedListHeight;
      list->setGeometry(ToQRect(MapControlRect(rect, baseUnits_)));
      items_[control.id] = list;
      placed_.push_back({&control, list, list->geometry()});
      return;
    }
    case ControlKind::kCheckBox:
      widget = new QCheckBox(text, this);
      break;
  }
  QRect place = ToQRect(MapControlRect(control.rect, baseUnits_));
  if (control.kind == ControlKind::kLabel) {
    // A font a little wider than the one the layout was drawn for would cut the last
    // letter; the label grows to the right instead, where its control leaves room.
    place.setWidth(std::max(place.width(), QFontMetrics(font()).horizontalAdvance(text)));
  }
  widget->setGeometry(place);
  if (control.kind == ControlKind::kGroupBox) widget->lower();  // under the controls it frames
  if (control.id != kStaticId) items_[control.id] = widget;
  placed_.push_back({&control, widget, place});
}

QWidget* DialogWindow::Item(int id) const {
  auto found = items_.find(id);
  return found == items_.end() ? nullptr : found->second;
}

void DialogWindow::SetItemText(int id, std::string_view text) {
  QWidget* item = Item(id);
  if (auto* edit = qobject_cast<QLineEdit*>(item)) {
    edit->setText(ToQString(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
    button->setText(ToQString(text));
  } else if (auto* label = qobject_cast<QLabel*>(item)) {
    label->setText(ToQString(text));
  } else if (auto* list = qobject_cast<QComboBox*>(item); list != nullptr && list->isEditable()) {
    list->setEditText(ToQString(text));
  }
}

std::string DialogWindow::GetItemText(int id, std::size_t maxBytes) const {
  QWidget* item = Item(id);
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(item)) {
    text = edit->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
    text = button->text();
  } else if (auto* list = qobject_cast<QComboBox*>(item)) {
    text = list->currentText();
  } else if (auto* label = qobject_cast<QLabel*>(item)) {
    text = label->text();
  }
  return CutToWholeCharacters(text.toStdString(), maxBytes);
}

void DialogWindow::AddListEntry(int id, std::string_view text, int itemData) {
  if (auto* list = qobject_cast<QComboBox*>(Item(id))) list->addItem(ToQString(text), itemData);
}

void DialogWindow::ClearList(int id) {
  if (auto* list = qobject_cast<QComboBox*>(Item(id))) list->clear();
}

void DialogWindow::SetCurSel(int id, int index) {
  auto* list = qobject_cast<QComboBox*>(Item(id));
  if (list == nullptr) return;
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

int DialogWindow::GetCurSel(int id) const {
  auto* list = qobject_cast<QComboBox*>(Item(id));
  return list == nullptr ? -1 : list->currentIndex();
}

int DialogWindow::GetItemData(int id, int index) const {
  auto* list = qobject_cast<QComboBox*>(Item(id));
  if (list == nullptr || index < 0 || index >= list->count()) return -1;
  bool ok = false;
  const int value = list->itemData(index).toInt(&ok);
  return ok ? value : -1;
}

void DialogWindow::SetCheck(int id, bool checked) {
  if (auto* box = qobject_cast<QCheckBox*>(Item(id))) box->setChecked(checked);
}

bool DialogWindow::IsChecked(int id) const {
  auto* box = qobject_cast<QCheckBox*>(Item(id));
  return box != nullptr && box->isChecked();
}

QRect DialogWindow::MapDialogRect(int left, int top, int right, int bottom) const {
  return ToQRect(orvane::app::MapDialogRect(left, top, right, bottom, baseUnits_));
}

void DialogWindow::OnClicked(int id, std::function<void()> handler) {
  if (auto* button = qobject_cast<QAbstractButton*>(Item(id))) {
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
  }
}

void DialogWindow::OnKillFocus(int id, std::function<void()> handler) {
  QWidget* item = Item(id);
  if (item == nullptr) return;
  auto& handlers = killFocusHandlers_[item];
  if (handlers.empty()) item->installEventFilter(this);
  handlers.push_back(std::move(handler));
}

void DialogWindow::OnSelChange(int id, std::function<void()> handler) {
  if (auto* list = qobject_cast<QComboBox*>(Item(id))) {
    connect(list, &QComboBox::activated, this, [handler = std::move(handler)] { handler(); });
  }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    auto found = killFocusHandlers_.find(watched);
    if (found != killFocusHandlers_.end()) {
      for (const auto& handler : found->second) handler();
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orvane::app
