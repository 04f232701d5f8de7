// A dialog described as data, as a dialog resource describes it: every control with its
// id, kind, text and place in dialog units. The list order is the tab order.
#pragma once

#include <span>
#include <string_view>

#include "dialog/DialogUnits.h"

namespace orvane::app {

inline constexpr int kStaticId = -1;  // labels, group boxes and pictures
inline constexpr int kOkId = 1;       // the button that ends the dialog as accepted

enum class ControlKind {
  kGroupBox,
  kLabel,
  kIcon,          // the program's icon, scaled to the rectangle
  kEdit,          // bordered, scrolls its text horizontally
  kReadOnlyEdit,  // as kEdit, but shown greyed and not editable; still a tab stop
  kPushButton,    // never the default button
  kDefaultPushButton,
  kDropDownList,  // the height is that of the opened list
  kComboBox,      // as kDropDownList, with a field in which another entry can be typed
  kCheckBox,
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  std::string_view text;
  DialogRect rect;  // dialog units
};

struct DialogTemplate {
  std::string_view caption;
  int width;  // client area, dialog units
  int height;
  bool resizable;  // a sizing border; the controls never move
  std::span<const ControlTemplate> controls;
};

}  // namespace orvane::app
