// The dialog's logic as the desktop shows it: the controls of the main dialog's window,
// the message boxes and file dialogs of its DialogServices, the busy cursor, the progress
// dialogs of a long command and of a probing run, the window's event queue for what the
// machine's thread reports, and the preview with its height map controls.
#pragma once

#include <chrono>
#include <memory>

#include "dialog/DialogServices.h"
#include "dialog/DialogWindow.h"
#include "job/JobSettings.h"
#include "logic/DialogView.h"

namespace orvane::app {

class CommandProgress;
class HeightMapControls;
class PreviewWindow;
class ProbeProgress;

// How long a command works before its progress dialog shows.
inline constexpr std::chrono::milliseconds kProgressShowsAfter{500};

class WidgetView : public DialogView {
 public:
  // `window` and `services` must outlive the view.
  WidgetView(DialogWindow& window, DialogServices& services);
  ~WidgetView() override;
  WidgetView(const WidgetView&) = delete;
  WidgetView& operator=(const WidgetView&) = delete;

  // The preview as a child of the window, drawing `data` as `view` says, the mouse on it
  // where it can draw (else a note says why not in its place), and the height map's
  // controls bound to `job`'s choices. All three must outlive the window.
  void CreatePreview(const SegmentData& data, ViewState& view, JobSettings& job);
  // The preview and the height map's controls follow the window's size.
  void FollowWindowSize();

  PreviewWindow* preview() const { return preview_; }
  HeightMapControls* heightMap() const { return heightMap_; }
  // The progress dialog of the command at work, once it shows.
  CommandProgress* progress() const { return progress_.get(); }
  // The progress of the probing run at work; null when none is.
  ProbeProgress* probeProgress() const { return probeProgress_.get(); }
  void setProgressShowsAfter(std::chrono::milliseconds delay) { progressShowsAfter_ = delay; }

  void SetItemText(int id, std::string_view text) override;
  std::string GetItemText(int id, std::size_t maxBytes) const override;
  void SetToolTip(int id, std::string_view text) override;
  void AddListEntry(int id, std::string_view text, int itemData) override;
  void SetCurSel(int id, int index) override;
  int GetCurSel(int id) const override;
  int GetItemData(int id, int index) const override;
  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) const override;
  void SetEnabled(int id, bool enabled) override;
  void ClearList(int id) override;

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
  void HideProgress() override;
  void EndProgress() override;

  void BeginProbeProgress(const ProbeProgressStart& start) override;
  void ShowProbePoint(int column, int row, double z) override;
  void SetProbeProgressText(std::string_view text) override;
  void EndProbeProgress() override;

  void Post(std::function<void()> task) override;

  void RepaintPreview() override;
  void ShowSurface(std::unique_ptr<SurfacePreview> surface) override;
  void ShowingMode(ViewMode mode) override;

 private:
  DialogWindow& window_;
  DialogServices& services_;
  PreviewWindow* preview_ = nullptr;        // owned by the window as its child
  HeightMapControls* heightMap_ = nullptr;  // likewise
  std::unique_ptr<CommandProgress> progress_;
  std::unique_ptr<ProbeProgress> probeProgress_;
  std::chrono::milliseconds progressShowsAfter_ = kProgressShowsAfter;
};

}  // namespace orvane::app
