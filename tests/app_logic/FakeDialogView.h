// A DialogView without widgets: controls are values by id, the operator's answers and
// files are scripted, and what the operator would see (boxes, file dialogs, the busy
// cursor, the progress dialog) is recorded in the order it appears.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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
  void SetEnabled(int id, bool usable) override { enabled[id] = usable; }
  void ClearList(int id) override { lists[id] = {}; }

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

  void BeginProbeProgress(const ProbeProgressStart& start) override;
  void ShowProbePoint(int column, int row, double z) override;
  void SetProbeProgressText(std::string_view text) override;
  void EndProbeProgress() override;

  // Queued, from any thread, until RunPosted runs it.
  void Post(std::function<void()> task) override;

  void RepaintPreview() override { ++repaints; }
  void ShowSurface(std::unique_ptr<SurfacePreview> surface) override;
  void ShowingMode(ViewMode mode) override { modesShown.push_back(mode); }

  // The text of a control, the whole of it.
  const std::string& Text(int id) { return texts[id]; }
  // Whether the operator could use the control now.
  bool IsEnabled(int id) const;

  // Runs what was posted so far, in order, on the calling thread, as the interface
  // thread's event loop would; how many ran.
  int RunPosted();
  // Runs what is posted, as it comes, until `done` holds (true) or `limit` has passed
  // (false): a test's guard against a machine that never answers, not a measure of speed.
  bool RunPostedUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(120));

  // The controls.
  std::map<int, std::string> texts;
  std::map<int, std::string> toolTips;
  std::map<int, List> lists;
  std::map<int, bool> checks;
  std::map<int, bool> enabled;  // the controls set from code; unlisted ones are usable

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
  // save in DIR", "progress: ACTIVITY", "progress hidden", "progress ended", "probe
  // progress: ACTIVITY", "probe progress ended".
  std::vector<std::string> seen;
  int busyDepth = 0;
  int progressReports = 0;
  int repaints = 0;
  // Each handover to the height map: whether it was a surface or none; the last one.
  std::vector<bool> surfacesShown;
  std::unique_ptr<SurfacePreview> surface;
  std::vector<ViewMode> modesShown;

  // The probing progress, the last one begun: its start, the points shown by column and
  // row, each text it showed, and whether it ended.
  struct ProbeProgress {
    ProbeProgressStart start;
    std::map<std::pair<int, int>, double> points;
    std::vector<std::string> texts;
    bool ended = false;
  };
  std::optional<ProbeProgress> probeProgress;

 private:
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;  // under postedMutex_
};

}  // namespace orvane::app::testing
