// The desktop's own message boxes, questions, file dialog and OpenGL preview.
#pragma once

#include <QString>
#include <QStringList>

#include "dialog/DialogServices.h"

class QFileDialog;

namespace orvane::app {

// The file dialog's filters: G-code programs with the extensions CAM programs write, in
// either letter case, and every file. Shown without their patterns, which differ from the
// names.
QStringList GCodeFileFilters();

// Sets up `dialog` as Browse shows it: an existing file, starting in `initialDir`.
void ConfigureOpenFileDialog(QFileDialog& dialog, const QString& initialDir);

class QtDialogServices : public DialogServices {
 public:
  void ShowMessage(QWidget* parent, std::string_view text) override;
  void ShowWarning(QWidget* parent, std::string_view text) override;
  bool AskYesNo(QWidget* parent, std::string_view text) override;
  std::optional<std::string> AskText(QWidget* parent, std::string_view text,
                                     std::string_view initial) override;
  std::optional<std::string> GetOpenFileName(QWidget* parent,
                                             const std::string& initialDir) override;
  std::optional<std::string> GetOpenLogFileName(QWidget* parent,
                                                const std::string& initialDir) override;
  std::optional<std::string> GetOpenMapFileName(QWidget* parent,
                                                const std::string& initialDir) override;
  std::optional<MapFileChoice> GetSaveMapFileName(QWidget* parent,
                                                  const std::string& initialDir) override;
  PreviewWindow* CreatePreview(QWidget* parent, const SegmentData& data, ViewState& view) override;
};

}  // namespace orvane::app
