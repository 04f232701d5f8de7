#include "dialog/QtDialogServices.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "dialog/QtText.h"
#include "dialog/Resources.h"
#include "preview/ViewDisp.h"

namespace orvane::app {
namespace {

// A command shows the busy cursor while it works; a box that waits for the operator
// shows the ordinary one.
class NormalCursorWhileAsking {
 public:
  NormalCursorWhileAsking() : wasBusy_(QApplication::overrideCursor() != nullptr) {
    if (wasBusy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalCursorWhileAsking() {
    if (wasBusy_) QApplication::restoreOverrideCursor();
  }
  NormalCursorWhileAsking(const NormalCursorWhileAsking&) = delete;
  NormalCursorWhileAsking& operator=(const NormalCursorWhileAsking&) = delete;

 private:
  bool wasBusy_;
};

}  // namespace

QStringList GCodeFileFilters() {
  // The text before the last parenthesis is the name shown; the patterns list both
  // letter cases for file dialogs that match case-sensitively.
  return {QStringLiteral("GCode Files (*.tap, *.nc, *.ngc, *.gcode, *.cnc, *.txt) "
                         "(*.tap *.TAP *.nc *.NC *.ngc *.NGC *.gcode *.GCODE *.cnc *.CNC "
                         "*.txt *.TXT)"),
          QStringLiteral("All files (*)")};
}

void ConfigureOpenFileDialog(QFileDialog& dialog, const QString& initialDir) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Qt's own dialog, so that the filter names show as given and match in both cases.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setNameFilters(GCodeFileFilters());
  dialog.setDirectory(initialDir);
}

void QtDialogServices::ShowMessage(QWidget* parent, std::string_view text) {
  NormalCursorWhileAsking cursor;
  QMessageBox box(QMessageBox::NoIcon, ToQString(kApplicationName), ToQString(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogServices::ShowWarning(QWidget* parent, std::string_view text) {
  NormalCursorWhileAsking cursor;
  QMessageBox box(QMessageBox::Warning, ToQString(kApplicationName), ToQString(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

bool QtDialogServices::AskYesNo(QWidget* parent, std::string_view text) {
  NormalCursorWhileAsking cursor;
  QMessageBox box(QMessageBox::NoIcon, ToQString(kApplicationName), ToQString(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtDialogServices::AskText(QWidget* parent, std::string_view text,
                                                     std::string_view initial) {
  NormalCursorWhileAsking cursor;
  bool accepted = false;
  const QString typed = QInputDialog::getText(parent, ToQString(kApplicationName), ToQString(text),
                                              QLineEdit::Normal, ToQString(initial), &accepted);
  if (!accepted) return std::nullopt;
  return typed.toStdString();
}

std::optional<std::string> QtDialogServices::GetOpenFileName(QWidget* parent,
                                                             const std::string& initialDir) {
  QFileDialog dialog(parent);
  ConfigureOpenFileDialog(dialog, QFile::decodeName(initialDir.c_str()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

std::optional<std::string> QtDialogServices::GetOpenLogFileName(QWidget* parent,
                                                                const std::string& initialDir) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDirectory(QFile::decodeName(initialDir.c_str()));
  dialog.setNameFilters(
      {QStringLiteral("Console logs and probe results (*.txt *.log *.csv *.TXT *.LOG *.CSV)"),
       QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

std::optional<std::string> QtDialogServices::GetOpenMapFileName(QWidget* parent,
                                                                const std::string& initialDir) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDirectory(QFile::decodeName(initialDir.c_str()));
  // Told by their content: the extensions only narrow the list.
  dialog.setNameFilters(
      {QStringLiteral("Height maps (*.probe *.xyz *.map *.hmap *.txt *.PROBE *.XYZ *.MAP *.HMAP "
                      "*.TXT)"),
       QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

std::optional<MapFileChoice> QtDialogServices::GetSaveMapFileName(QWidget* parent,
                                                                  const std::string& initialDir) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDirectory(QFile::decodeName(initialDir.c_str()));
  QStringList filters;
  for (const MapFormatInfo& info : MapFormats()) {
    filters.push_back(ToQString(info.title) + QStringLiteral(" (*") + ToQString(info.extension) +
                      QStringLiteral(")"));
  }
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
  if (chosen.isEmpty() || type < 0) return std::nullopt;
  const MapFormatInfo& info = MapFormats()[static_cast<std::size_t>(type)];
  QString path = chosen.front();
  // A name typed without an extension takes the format's, as the tool names its files.
  if (QFileInfo(path).suffix().isEmpty()) path += ToQString(info.extension);
  return MapFileChoice{QFile::encodeName(path).toStdString(), info.format};
}

PreviewWindow* QtDialogServices::CreatePreview(QWidget* parent, const SegmentData& data,
                                               ViewState& view) {
  const QString whyNot = CViewDisp::WhyNoContext();
  if (!whyNot.isEmpty()) return new NoPreview(parent, whyNot);
  return new CViewDisp(parent, data, view);
}

}  // namespace orvane::app
