// The desktop's services that the main dialog uses and that tests replace: message
// boxes, questions, the open-file dialog, and the making of the preview window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logic/DialogView.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"

class QWidget;

namespace orvane::app {

class PreviewWindow;

class DialogServices {
 public:
  virtual ~DialogServices() = default;
  // A modal message with an OK button, captioned with the application's name.
  virtual void ShowMessage(QWidget* parent, std::string_view text) = 0;
  // The same as a warning, for a command that succeeded with something to heed.
  virtual void ShowWarning(QWidget* parent, std::string_view text) = 0;
  // A modal Yes/No question, captioned likewise; true only when the answer is Yes.
  virtual bool AskYesNo(QWidget* parent, std::string_view text) = 0;
  // A line of text the operator types below `text`, starting as `initial`; nullopt when
  // the operator cancels.
  virtual std::optional<std::string> AskText(QWidget* parent, std::string_view text,
                                             std::string_view initial) = 0;
  // The open-file dialog for a G-code program, starting in `initialDir`; the chosen
  // path, or nullopt when the operator confirmed no file.
  virtual std::optional<std::string> GetOpenFileName(QWidget* parent,
                                                     const std::string& initialDir) = 0;
  // The open-file dialog for a saved console log of a G-code sender, or probe results
  // that LinuxCNC logged; nullopt when the operator confirmed no file.
  virtual std::optional<std::string> GetOpenLogFileName(QWidget* parent,
                                                        const std::string& initialDir) = 0;
  // The open-file dialog for a height map another tool wrote; the save-file dialog for one
  // to write, a file type for each format. nullopt when the operator confirmed no file.
  virtual std::optional<std::string> GetOpenMapFileName(QWidget* parent,
                                                        const std::string& initialDir) = 0;
  virtual std::optional<MapFileChoice> GetSaveMapFileName(QWidget* parent,
                                                          const std::string& initialDir) = 0;
  // The preview as a child of `parent`, drawing `data` as `view` says (and keeping the
  // extents of each picture in `view`). `parent` owns it.
  virtual PreviewWindow* CreatePreview(QWidget* parent, const SegmentData& data,
                                       ViewState& view) = 0;
};

}  // namespace orvane::app
