#include "ScriptedServices.h"

#include <QApplication>
#include <QCursor>

#include "StandInPreview.h"
#include "preview/ViewDisp.h"

namespace orvane::app::testing {
namespace {

bool BusyCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace

void ScriptedServices::ShowMessage(QWidget*, std::string_view text) {
  messages.emplace_back(text);
  busyWhenAsked.push_back(BusyCursorShown());
}

void ScriptedServices::ShowWarning(QWidget*, std::string_view text) {
  warnings.emplace_back(text);
  busyWhenAsked.push_back(BusyCursorShown());
}

bool ScriptedServices::AskYesNo(QWidget*, std::string_view text) {
  questions.emplace_back(text);
  busyWhenAsked.push_back(BusyCursorShown());
  if (whileAsking) whileAsking(text);
  // Answered by the whole text, or by a question's own text when what it is about
  // follows on the lines below.
  auto answer = answers.find(std::string(text));
  if (answer == answers.end()) answer = answers.find(std::string(text.substr(0, text.find('\n'))));
  return answer != answers.end() && answer->second;
}

std::optional<std::string> ScriptedServices::AskText(QWidget*, std::string_view text,
                                                     std::string_view) {
  questions.emplace_back(text);
  busyWhenAsked.push_back(BusyCursorShown());
  if (textsToType.empty()) return std::nullopt;
  std::string typed = textsToType.front();
  textsToType.erase(textsToType.begin());
  return typed;
}

std::optional<std::string> ScriptedServices::GetOpenFileName(QWidget*,
                                                             const std::string& initialDir) {
  fileDialogDirs.push_back(initialDir);
  return fileToChoose;
}

std::optional<std::string> ScriptedServices::GetOpenLogFileName(QWidget*,
                                                                const std::string& initialDir) {
  fileDialogDirs.push_back(initialDir);
  return logToChoose;
}

std::optional<std::string> ScriptedServices::GetOpenMapFileName(QWidget*,
                                                                const std::string& initialDir) {
  fileDialogDirs.push_back(initialDir);
  return mapToChoose;
}

std::optional<MapFileChoice> ScriptedServices::GetSaveMapFileName(QWidget*,
                                                                  const std::string& initialDir) {
  fileDialogDirs.push_back(initialDir);
  return mapToSave;
}

PreviewWindow* ScriptedServices::CreatePreview(QWidget* parent, const SegmentData& data,
                                               ViewState& view) {
  if (drawWithOpenGL) {
    preview = new CViewDisp(parent, data, view);
  } else {
    preview = new StandInPreview(parent, previewCanDraw);
  }
  return preview;
}

}  // namespace orvane::app::testing
