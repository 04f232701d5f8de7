// The program's dialogs as templates; the main dialog's controls are named by the ids in
// logic/ControlIds.h.
#pragma once

#include "dialog/DialogTemplate.h"
#include "logic/ControlIds.h"

namespace orvane::app {

static_assert(kExitButton == kOkId, "Exit ends the dialog as accepted");

inline constexpr std::string_view kApplicationName = "Orvane";  // caption of every message box

extern const DialogTemplate kMainDialog;
extern const DialogTemplate kAboutDialog;

// The preview's rectangle in the main dialog, by its corners in dialog units.
inline constexpr int kPreviewLeft = 330;
inline constexpr int kPreviewTop = 15;
inline constexpr int kPreviewRight = 640;
inline constexpr int kPreviewBottom = 220;

// The top of the Probe panel across the window's foot, in dialog units: the panel follows
// the foot as the window grows, below the preview.
inline constexpr int kProbePanelTop = 336;

inline constexpr std::string_view kAboutMenuText = "&About Orvane...";

// What a control does, shown when the pointer rests on it: each view button, the map
// buttons and the Z zero field.
struct ToolTip {
  int id;
  std::string_view text;
};
extern const std::span<const ToolTip> kToolTips;

}  // namespace orvane::app
