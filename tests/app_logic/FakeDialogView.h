// A DialogView without widgets: controls are values by id, the operator's answers and
// files are scripted, and what the operator would see (boxes, file dialogs, the busy
// cursor, the progress dialog) is recorded in the order it appears.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logic/DialogView.h"

namespace orvane::app::testing {

class FakeDialogView : public DialogView {
 public:
  struct List {
    std::vector<std::pair<std::string, int>> entries;  // text and item data
    int selection = -1;
  };

  void SetItemText(int id, std::string_view text) override { texts[id] = text; }
  std::string GetItemText(int id, std::size_t maxBytes) const override;
  void SetToolTip(int id, std::string_view text) override { toolTips[id] = text; }
  void AddListEntry(int id, std::string_view text, int itemData) override;
  void SetCurSel(int id, int index) override;
  int GetCurSel(int id) const override;
  int GetItemData(int id, int index) const override;
  void SetCheck(int id, bool checked) override { checks[id] = checked; }
  bool IsChecked(int id) const override;

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  std::optional<std::string> AskText(std::string_view text, std::string_view initial) override;
  std::optional<std::string> ChooseFileToOpen(FileToOpen kind,
                                              const std::string& initialDir) override;
  std::optional<MapFileChoice> ChooseMapToSave(const std::string& initialDir) override;

  void BeginBusy() override;
  void EndBusy() override;

  void BeginProgress(std::string_view activity) override;
  bool ReportProgress(const ReadProgress& progress) override;
  void HideProgress() override { seen.push_back("progress hidden"); }
  void EndProgress() override { seen.push_back("progress ended"); }

  void RepaintPreview() override { ++repaints; }
  void ShowSurface(std::unique_ptr<SurfacePreview> surface) override;
  void ShowingMode(ViewMode mode) override { modesShown.push_back(mode); }

  // The text of a control, the whole of it.
  const std::string& Text(int id) { return texts[id]; }

  // The controls.
  std::map<int, std::string> texts;
  std::map<int, std::string> toolTips;
  std::map<int, List> lists;
  std::map<int, bool> checks;

  // Script.
  std::optional<std::string> programToChoose;  // nullopt: the operator cancels
  std::optional<std::string> resultsToChoose;  // likewise, for a log or results file
  std::optional<std::string> mapToChoose;      // likewise, for a height map to import
  std::optional<MapFileChoice> mapToSave;      // likewise, for a height map to export
  // By the question's first line; unlisted questions get No.
  std::map<std::string, bool> answers;
  std::vector<std::string> textsToType;  // the answers to AskText, in turn; then cancel
  // The progress dialog's Cancel pressed at this report (counted from 1); 0: never.
  int cancelAtReport = 0;

  // Record.
  // In order: "busy" and "not busy" as the busy cursor comes and goes, "message: TEXT",
  // "warning: TEXT", "question: TEXT", "text asked: TEXT", "file dialog: program in DIR",
  // "file dialog: results in DIR", "file dialog: map in DIR" or "file dialog: map to
  // save in DIR", "progress: ACTIVITY", "progress hidden", "progress ended".
  std::vector<std::string> seen;
  int busyDepth = 0;
  int progressReports = 0;
  int repaints = 0;
  // Each handover to the height map: whether it was a surface or none; the last one.
  std::vector<bool> surfacesShown;
  std::unique_ptr<SurfacePreview> surface;
  std::vector<ViewMode> modesShown;
};

}  // namespace orvane::app::testing
