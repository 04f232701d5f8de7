#include "FakeDialogView.h"

#include <thread>

namespace orvane::app::testing {

std::string FakeDialogView::GetItemText(int id, std::size_t maxBytes) const {
  std::string text;
  if (const auto found = texts.find(id); found != texts.end()) {
    text = found->second;
  } else if (const auto list = lists.find(id); list != lists.end() && list->second.selection >= 0) {
    text = list->second.entries[static_cast<std::size_t>(list->second.selection)].first;
  }
  // Cut where the window cuts it: at a whole UTF-8 character.
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void FakeDialogView::AddListEntry(int id, std::string_view text, int itemData) {
  lists[id].entries.emplace_back(std::string(text), itemData);
}

void FakeDialogView::SetCurSel(int id, int index) {
  List& list = lists[id];
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < list.entries.size();
  list.selection = inList ? index : -1;
}

int FakeDialogView::GetCurSel(int id) const {
  const auto list = lists.find(id);
  return list == lists.end() ? -1 : list->second.selection;
}

int FakeDialogView::GetItemData(int id, int index) const {
  const auto list = lists.find(id);
  if (list == lists.end() || index < 0 ||
      static_cast<std::size_t>(index) >= list->second.entries.size()) {
    return -1;
  }
  return list->second.entries[static_cast<std::size_t>(index)].second;
}

bool FakeDialogView::IsChecked(int id) const {
  const auto check = checks.find(id);
  return check != checks.end() && check->second;
}

void FakeDialogView::ShowMessage(std::string_view text) {
  seen.push_back("message: " + std::string(text));
}

void FakeDialogView::ShowWarning(std::string_view text) {
  seen.push_back("warning: " + std::string(text));
}

bool FakeDialogView::AskYesNo(std::string_view text) {
  seen.push_back("question: " + std::string(text));
  const auto answer = answers.find(std::string(text.substr(0, text.find('\n'))));
  return answer != answers.end() && answer->second;
}

std::optional<std::string> FakeDialogView::AskText(std::string_view text, std::string_view) {
  seen.push_back("text asked: " + std::string(text));
  if (textsToType.empty()) return std::nullopt;
  std::string typed = textsToType.front();
  textsToType.erase(textsToType.begin());
  return typed;
}

std::optional<std::string> FakeDialogView::ChooseFileToOpen(FileToOpen kind,
                                                            const std::string& initialDir) {
  switch (kind) {
    case FileToOpen::kProgram:
      seen.push_back("file dialog: program in " + initialDir);
      return programToChoose;
    case FileToOpen::kProbeResults:
      seen.push_back("file dialog: results in " + initialDir);
      return resultsToChoose;
    case FileToOpen::kHeightMap:
      seen.push_back("file dialog: map in " + initialDir);
      return mapToChoose;
  }
  return std::nullopt;
}

std::optional<MapFileChoice> FakeDialogView::ChooseMapToSave(const std::string& initialDir) {
  seen.push_back("file dialog: map to save in " + initialDir);
  return mapToSave;
}

void FakeDialogView::BeginBusy() {
  if (busyDepth++ == 0) seen.push_back("busy");
}

void FakeDialogView::EndBusy() {
  if (--busyDepth == 0) seen.push_back("not busy");
}

void FakeDialogView::BeginProgress(std::string_view activity) {
  seen.push_back("progress: " + std::string(activity));
}

bool FakeDialogView::ReportProgress(const ReadProgress&) {
  ++progressReports;
  return cancelAtReport == 0 || progressReports < cancelAtReport;
}

void FakeDialogView::ShowSurface(std::unique_ptr<SurfacePreview> shown) {
  surfacesShown.push_back(shown != nullptr);
  surface = std::move(shown);
}

bool FakeDialogView::IsEnabled(int id) const {
  const auto found = enabled.find(id);
  return found == enabled.end() || found->second;
}

void FakeDialogView::BeginProbeProgress(const ProbeProgressStart& start) {
  seen.push_back("probe progress: " + start.activity);
  probeProgress = ProbeProgress{start, {}, {}, false};
}

void FakeDialogView::ShowProbePoint(int column, int row, double z) {
  if (probeProgress) probeProgress->points[{column, row}] = z;
}

void FakeDialogView::SetProbeProgressText(std::string_view text) {
  if (probeProgress) probeProgress->texts.emplace_back(text);
}

void FakeDialogView::EndProbeProgress() {
  seen.push_back("probe progress ended");
  if (probeProgress) probeProgress->ended = true;
}

void FakeDialogView::Post(std::function<void()> task) {
  const std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(task));
}

int FakeDialogView::RunPosted() {
  int ran = 0;
  while (true) {
    std::function<void()> task;
    {
      const std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return ran;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    task();
    ++ran;
  }
}

bool FakeDialogView::RunPostedUntil(const std::function<bool()>& done,
                                    std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (true) {
    RunPosted();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace orvane::app::testing
