// DialogServices for tests: the file dialog chooses what the test says, questions get the
// test's answers, and every message, question and file dialog is recorded, with the
// cursor the operator saw at that moment.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandUi.h"
#include "dialog/DialogServices.h"

namespace orvane::app::testing {

class ScriptedServices : public DialogServices {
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

  void Answer(Question question, bool yes) { answers[std::string(QuestionText(question))] = yes; }

  // Script.
  std::optional<std::string> fileToChoose;  // nullopt: the operator cancels
  std::optional<std::string> logToChoose;   // likewise, for the console log
  std::optional<std::string> mapToChoose;   // likewise, for a height map to import
  std::optional<MapFileChoice> mapToSave;   // likewise, for a height map to export
  std::map<std::string, bool> answers;      // by question text; unlisted ones get No
  std::vector<std::string> textsToType;     // the answers to AskText, in turn; then cancel
  bool previewCanDraw = true;               // for the stand-in preview
  bool drawWithOpenGL = false;              // the real preview instead of the stand-in
  // Looks at the dialog while a question is open, as the operator would.
  std::function<void(std::string_view question)> whileAsking;

  // Record.
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
  std::vector<std::string> questions;  // AskText's too
  std::vector<std::string> fileDialogDirs;
  std::vector<bool> busyWhenAsked;  // the busy cursor was up at each message or question
  PreviewWindow* preview = nullptr;
};

}  // namespace orvane::app::testing
