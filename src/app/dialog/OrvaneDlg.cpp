#include "dialog/OrvaneDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

#include "dialog/PreviewWindow.h"
#include "dialog/Resources.h"
#include "gcode/BoundsScan.h"
#include "job/Settings.h"
#include "probe/MapCommand.h"
#include "probe/RunCommand.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

constexpr int kShownDecimals = 4;  // every number in the dialog is shown "%.4f"

// The fields that ReadControls reads, in the order it reads them.
struct NumberField {
  int id;
  double JobState::*value;
};
constexpr std::array<NumberField, 8> kEditableFields = {{
    {kXStartField, &JobState::xStart},
    {kYStartField, &JobState::yStart},
    {kXEndField, &JobState::xEnd},
    {kYEndField, &JobState::yEnd},
    {kXOffsetField, &JobState::xOffset},
    {kYOffsetField, &JobState::yOffset},
    {kCalibrationField, &JobState::probeCalibration},
    {kClearanceField, &JobState::probeClearance},
}};

struct ViewButtonBinding {
  int id;
  ViewButton button;
};
constexpr std::array<ViewButtonBinding, 13> kViewButtons = {{
    {kPanLeftButton, ViewButton::kPanLeft},
    {kPanRightButton, ViewButton::kPanRight},
    {kPanUpButton, ViewButton::kPanUp},
    {kPanDownButton, ViewButton::kPanDown},
    {kPanCentreButton, ViewButton::kPanCentre},
    {kRotateLeftButton, ViewButton::kRotateLeft},
    {kRotateRightButton, ViewButton::kRotateRight},
    {kRotateUpButton, ViewButton::kRotateUp},
    {kRotateDownButton, ViewButton::kRotateDown},
    {kRotateResetButton, ViewButton::kRotateReset},
    {kZoomInButton, ViewButton::kZoomIn},
    {kZoomOutButton, ViewButton::kZoomOut},
    {kZoomResetButton, ViewButton::kZoomReset},
}};

struct ViewModeBinding {
  int id;
  ViewMode mode;
};
constexpr std::array<ViewModeBinding, 3> kViewModes = {{
    {kOriginalButton, ViewMode::kOriginal},
    {kMapDataButton, ViewMode::kMapData},
    {kModifiedButton, ViewMode::kModified},
}};

// The busy cursor, for as long as a command works.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

COrvaneDlg::COrvaneDlg(DialogServices& services, QWidget* parent)
    : DialogWindow(kMainDialog, parent), services_(services) {
  BindHandlers();
}

COrvaneDlg::~COrvaneDlg() {
  // A dialog taken down without being closed still keeps what the fields show.
  OnDestroy();
}

void COrvaneDlg::BindHandlers() {
  OnClicked(kBrowseButton, [this] { OnBrowse(); });
  OnClicked(kMapButton, [this] { OnMap(); });
  OnClicked(kRunButton, [this] { OnRun(); });
  for (const NumberField& field : kEditableFields) {
    OnKillFocus(field.id, [this] { OnFieldChanged(); });
  }
  OnSelChange(kXPointsList, [this] { OnFieldChanged(); });
  OnSelChange(kYPointsList, [this] { OnFieldChanged(); });
  OnClicked(kAutoRunCheck, [this] { OnAutoRun(); });
  OnClicked(kModalCheck, [this] { job_.modalReading = IsChecked(kModalCheck) ? 1 : 0; });
  for (const ViewButtonBinding& binding : kViewButtons) {
    OnClicked(binding.id, [this, button = binding.button] { OnViewButton(button); });
  }
  for (const ViewModeBinding& binding : kViewModes) {
    OnClicked(binding.id, [this, mode = binding.mode] { OnViewMode(mode); });
  }
  // The desktop has no system menu to extend: the About box is on F1 and in the
  // dialog's context menu.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { OnAbout(); });
}

void COrvaneDlg::FillPointLists() {
  for (int index = 0; index < kPointListSize; ++index) {
    const int count = PointCountForIndex(index);
    std::string text;
    AppendInteger(text, count);
    AddListEntry(kXPointsList, text, count);
    AddListEntry(kYPointsList, text, count);
  }
  // Filled lists start without a selection until the job's is shown.
  SetCurSel(kXPointsList, -1);
  SetCurSel(kYPointsList, -1);
}

bool COrvaneDlg::OnInitDialog() {
  FillPointLists();
  job_ = MakeStartJob(CurrentDirectory());

  preview_ = services_.CreatePreview(this, segments_.data(), view_);
  preview_->Widget()->setGeometry(
      MapDialogRect(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom));
  segments_.SetRepaintCallback([this] { preview_->Invalidate(); });
  if (!preview_->InitGL()) return false;

  LoadSettings(job_);
  UpdateControls();
  ReadControls();
  startupComplete_ = true;
  Item(kPathField)->setFocus();
  return true;
}

void COrvaneDlg::UpdateControls() {
  SetCurSel(kXPointsList, job_.xSel);
  SetCurSel(kYPointsList, job_.ySel);

  const std::array<std::pair<int, double>, 4> extent = {{
      {kXMinField, job_.gcodeMin.x},
      {kYMinField, job_.gcodeMin.y},
      {kXMaxField, job_.gcodeMax.x},
      {kYMaxField, job_.gcodeMax.y},
  }};
  for (const auto& [id, value] : extent) SetItemText(id, FormatFixed(value, kShownDecimals));
  for (const NumberField& field : kEditableFields) {
    SetItemText(field.id, FormatFixed(job_.*field.value, kShownDecimals));
  }

  SetCheck(kAutoRunCheck, job_.autoRun != 0);
  SetCheck(kModalCheck, job_.modalReading != 0);
}

void COrvaneDlg::ReadControls() {
  auto readList = [this](int id, std::int32_t& selection, std::int32_t& points) {
    const int index = std::max(GetCurSel(id), 0);  // no selection reads as the first entry
    selection = index;
    points = std::max(GetItemData(id, index), 0);
  };
  readList(kXPointsList, job_.xSel, job_.xPoints);
  readList(kYPointsList, job_.ySel, job_.yPoints);

  for (const NumberField& field : kEditableFields) {
    const std::string text = GetItemText(field.id);
    // A rejected entry keeps the old value, which the next UpdateControls puts back.
    if (IsNumericText(text)) job_.*field.value = ParseDecimal(text);
  }

  UpdateGridInfo();
}

void COrvaneDlg::UpdateGridInfo() {
  const GridInfo info = ComputeGridInfo(job_);
  SetItemText(kTotalField, info.total);
  SetItemText(kXSizeField, info.xSize);
  SetItemText(kYSizeField, info.ySize);
}

void COrvaneDlg::OnFieldChanged() {
  ReadControls();
  UpdateControls();
}

void COrvaneDlg::OnAutoRun() { job_.autoRun = IsChecked(kAutoRunCheck) ? 1 : 0; }

void COrvaneDlg::OnBrowse() {
  std::optional<std::string> chosen = services_.GetOpenFileName(this, job_.lastDir);
  if (!chosen) return;
  BusyCursor busy;
  // Kept as chosen: file names here are case-sensitive.
  job_.lastDir = FolderOf(*chosen);
  SetItemText(kPathField, *chosen);
  ScanProgramFile(*chosen, job_, *this, segments_.writer());
}

void COrvaneDlg::OnMap() {
  BusyCursor busy;
  MapCommand(job_, *this);
}

void COrvaneDlg::OnRun() {
  BusyCursor busy;
  RunCommand(job_, *this, segments_.writer());
}

void COrvaneDlg::OnViewButton(ViewButton button) {
  PressViewButton(view_, button);
  if (preview_ != nullptr) preview_->Invalidate();
}

void COrvaneDlg::OnViewMode(ViewMode mode) {
  SelectViewMode(view_, mode, job_.probeCalibration);
  // Repaints when the file loads; a missing file changes nothing.
  segments_.LoadSegmentFile(JoinPath(job_.programDir, SegmentFileFor(mode)));
}

void COrvaneDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void COrvaneDlg::ShowMessage(std::string_view text) { services_.ShowMessage(this, text); }

bool COrvaneDlg::Ask(Question question) { return services_.AskYesNo(this, QuestionText(question)); }

bool COrvaneDlg::OfferModalReading(std::uint64_t moves, std::int64_t firstLine) {
  return services_.AskYesNo(this, ModalOfferText(moves, firstLine));
}

// The whole path: a cut one would name another file, and paths here may be far longer
// than a field's usual 255-character read.
std::string COrvaneDlg::PathText() {
  return GetItemText(kPathField, std::numeric_limits<std::size_t>::max());
}

void COrvaneDlg::done(int result) {
  OnDestroy();
  DialogWindow::done(result);
}

void COrvaneDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // After a start-up that stopped early the fields were never filled; saving them would
  // replace the stored settings with empty values.
  if (!startupComplete_) return;
  ReadControls();
  SaveSettings(job_);
}

void COrvaneDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  connect(menu.addAction(QString::fromUtf8(kAboutMenuText.data(),
                                           static_cast<qsizetype>(kAboutMenuText.size()))),
          &QAction::triggered, this, [this] { OnAbout(); });
  menu.exec(event->globalPos());
}

CAboutDlg::CAboutDlg(QWidget* parent) : DialogWindow(kAboutDialog, parent) {}

}  // namespace orvane::app
