#include "dialog/WidgetView.h"

#include <QApplication>
#include <QWidget>

#include "dialog/CommandProgress.h"
#include "dialog/HeightMapControls.h"
#include "dialog/PreviewWindow.h"
#include "dialog/ProbeProgress.h"
#include "dialog/QtText.h"
#include "dialog/WindowPlacement.h"
#include "preview/PreviewMouse.h"

namespace orvane::app {

WidgetView::WidgetView(DialogWindow& window, DialogServices& services)
    : window_(window), services_(services) {}

WidgetView::~WidgetView() = default;

void WidgetView::CreatePreview(const SegmentData& data, ViewState& view, JobSettings& job) {
  preview_ = services_.CreatePreview(&window_, data, view);
  ::orvane::app::FollowWindowSize(window_, preview_->Widget());
  // Without a preview (no OpenGL on this display) its area says why, and everything else
  // works as with one: the settings are shown and saved, the commands write their files.
  if (preview_->InitGL()) {
    new PreviewMouse(preview_->Widget(), view, [this] { preview_->Invalidate(); });
  }
  heightMap_ = new HeightMapControls(window_, *preview_, data, job);
}

void WidgetView::FollowWindowSize() {
  ::orvane::app::FollowWindowSize(window_, preview_ != nullptr ? preview_->Widget() : nullptr);
  if (heightMap_ != nullptr) heightMap_->FollowWindowSize();
}

void WidgetView::SetItemText(int id, std::string_view text) { window_.SetItemText(id, text); }

std::string WidgetView::GetItemText(int id, std::size_t maxBytes) const {
  return window_.GetItemText(id, maxBytes);
}

void WidgetView::SetToolTip(int id, std::string_view text) {
  if (QWidget* item = window_.Item(id)) item->setToolTip(ToQString(text));
}

void WidgetView::AddListEntry(int id, std::string_view text, int itemData) {
  window_.AddListEntry(id, text, itemData);
}

void WidgetView::SetCurSel(int id, int index) { window_.SetCurSel(id, index); }

int WidgetView::GetCurSel(int id) const { return window_.GetCurSel(id); }

int WidgetView::GetItemData(int id, int index) const { return window_.GetItemData(id, index); }

void WidgetView::SetCheck(int id, bool checked) { window_.SetCheck(id, checked); }

bool WidgetView::IsChecked(int id) const { return window_.IsChecked(id); }

void WidgetView::SetEnabled(int id, bool enabled) {
  if (QWidget* item = window_.Item(id)) item->setEnabled(enabled);
}

void WidgetView::ClearList(int id) { window_.ClearList(id); }

void WidgetView::ShowMessage(std::string_view text) { services_.ShowMessage(&window_, text); }

void WidgetView::ShowWarning(std::string_view text) { services_.ShowWarning(&window_, text); }

bool WidgetView::AskYesNo(std::string_view text) { return services_.AskYesNo(&window_, text); }

std::optional<std::string> WidgetView::AskText(std::string_view text, std::string_view initial) {
  return services_.AskText(&window_, text, initial);
}

std::optional<std::string> WidgetView::ChooseFileToOpen(FileToOpen kind,
                                                        const std::string& initialDir) {
  switch (kind) {
    case FileToOpen::kProgram:
      return services_.GetOpenFileName(&window_, initialDir);
    case FileToOpen::kProbeResults:
      return services_.GetOpenLogFileName(&window_, initialDir);
    case FileToOpen::kHeightMap:
      return services_.GetOpenMapFileName(&window_, initialDir);
  }
  return std::nullopt;
}

std::optional<MapFileChoice> WidgetView::ChooseMapToSave(const std::string& initialDir) {
  return services_.GetSaveMapFileName(&window_, initialDir);
}

void WidgetView::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void WidgetView::EndBusy() { QApplication::restoreOverrideCursor(); }

void WidgetView::BeginProgress(std::string_view activity) {
  progress_ = std::make_unique<CommandProgress>(&window_, ToQString(activity), progressShowsAfter_);
}

bool WidgetView::ReportProgress(const ReadProgress& progress) {
  return progress_ == nullptr || progress_->Report(progress);
}

void WidgetView::HideProgress() {
  if (progress_) progress_->Close();
}

void WidgetView::EndProgress() { progress_.reset(); }

void WidgetView::BeginProbeProgress(const ProbeProgressStart& start) {
  probeProgress_ = std::make_unique<ProbeProgress>(&window_, ToQString(start.activity),
                                                   start.columns, start.rows, start.onCancel);
  probeProgress_->show();
}

void WidgetView::ShowProbePoint(int column, int row, double z) {
  if (probeProgress_) probeProgress_->SetPoint(column, row, z);
}

void WidgetView::SetProbeProgressText(std::string_view text) {
  if (probeProgress_) probeProgress_->SetText(ToQString(text));
}

void WidgetView::EndProbeProgress() { probeProgress_.reset(); }

void WidgetView::Post(std::function<void()> task) {
  // Queued to the window's thread; dropped should the window be gone by then.
  QMetaObject::invokeMethod(&window_, std::move(task), Qt::QueuedConnection);
}

void WidgetView::RepaintPreview() {
  if (preview_ != nullptr) preview_->Invalidate();
}

void WidgetView::ShowSurface(std::unique_ptr<SurfacePreview> surface) {
  if (heightMap_ != nullptr) heightMap_->SetSurface(std::move(surface));
}

void WidgetView::ShowingMode(ViewMode mode) {
  if (heightMap_ != nullptr) heightMap_->ShowingMode(mode);
}

}  // namespace orvane::app
