#include "dialog/OrvaneDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/ImportProbeLog.h"
#include "commands/MapCommand.h"
#include "commands/RunCommand.h"
#include "commands/ToolpathFiles.h"
#include "dialog/CommandProgress.h"
#include "dialog/PreviewWindow.h"
#include "dialog/Resources.h"
#include "job/Settings.h"
#include "preview/PreviewMouse.h"
#include "surface/ProbeController.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

// The fields that ReadControls reads, in the order it reads them.
struct NumberField {
  int id;
  double JobState::*value;
};
constexpr std::array<NumberField, 10> kEditableFields = {{
    {kXStartField, &JobState::xStart},
    {kYStartField, &JobState::yStart},
    {kXEndField, &JobState::xEnd},
    {kYEndField, &JobState::yEnd},
    {kXOffsetField, &JobState::xOffset},
    {kYOffsetField, &JobState::yOffset},
    {kCalibrationField, &JobState::probeCalibration},
    {kClearanceField, &JobState::probeClearance},
    {kProbeDepthField, &JobState::probeDepth},
    {kProbeFeedField, &JobState::probeFeed},
}};

constexpr std::array<std::string_view, 2> kUnitsEntries = {"mm", "inch"};  // by ProbeUnits
// The split list's entries, in the order of the SplitRule values they stand for.
constexpr std::array<std::string_view, 2> kSplitRuleNames = {"Fixed (0.015 pieces)",
                                                             "Surface (exact)"};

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

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool IsViewButton(int id) { return id >= kPanLeftButton && id <= kModifiedButton; }

bool IsViewGroup(const ControlTemplate& control) {
  return control.kind == ControlKind::kGroupBox && control.text == "View";
}

}  // namespace

std::optional<std::string> DroppedFile(const QMimeData& data) {
  if (!data.hasUrls() || data.urls().size() != 1) return std::nullopt;
  const QUrl url = data.urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  const QString path = url.toLocalFile();
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

COrvaneDlg::COrvaneDlg(DialogServices& services, QWidget* parent)
    : DialogWindow(kMainDialog, parent), services_(services) {
  // The layout's own size is the smallest; the preview takes whatever is more.
  setMinimumSize(size());
  setAcceptDrops(true);
  if (auto* status = qobject_cast<QLabel*>(Item(kStatusLine))) {
    // A thin sunken line, the text centred in its height so that no descender is cut.
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setLineWidth(1);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->setIndent(3);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  for (const ToolTip& tip : kToolTips) {
    if (QWidget* button = Item(tip.id)) {
      button->setToolTip(
          QString::fromUtf8(tip.text.data(), static_cast<qsizetype>(tip.text.size())));
    }
  }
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
  OnSelChange(kSplitList, [this] { OnFieldChanged(); });
  OnClicked(kAutoRunCheck, [this] { OnAutoRun(); });
  OnSelChange(kControllerList, [this] { OnFieldChanged(); });
  OnSelChange(kProbeUnitsList, [this] { OnFieldChanged(); });
  OnClicked(kImportLogButton, [this] { OnImportLog(); });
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

  for (int value = 0; value < kProbeControllerCount; ++value) {
    AddListEntry(kControllerList, ControllerLabel(static_cast<ProbeController>(value)), value);
  }
  for (std::size_t value = 0; value < kUnitsEntries.size(); ++value) {
    AddListEntry(kProbeUnitsList, kUnitsEntries[value], static_cast<int>(value));
  }
  const QString calibrationNote =
      QString::fromUtf8(kCalibrationNote.data(), static_cast<qsizetype>(kCalibrationNote.size()));
  Item(kControllerList)->setToolTip(calibrationNote);
  Item(kImportLogButton)->setToolTip(calibrationNote);
  Item(kProbeUnitsList)
      ->setToolTip(
          QStringLiteral("Units of the probing program when the G-code states no G20 or G21"));
}

void COrvaneDlg::FillSplitList() {
  for (std::size_t rule = 0; rule < kSplitRuleNames.size(); ++rule) {
    AddListEntry(kSplitList, kSplitRuleNames[rule], static_cast<int>(rule));
  }
  SetCurSel(kSplitList, -1);
}

void COrvaneDlg::OnInitDialog() {
  FillPointLists();
  FillSplitList();
  job_ = MakeStartJob(CurrentDirectory());

  preview_ = services_.CreatePreview(this, segments_.data(), view_);
  FollowWindowSize();
  segments_.SetRepaintCallback([this] { preview_->Invalidate(); });
  // Without a preview (no OpenGL on this display) its area says why, and everything else
  // works as with one: the settings are shown and saved, the commands write their files.
  if (preview_->InitGL()) {
    new PreviewMouse(preview_->Widget(), view_, [this] { preview_->Invalidate(); });
  }

  const SettingsLoad load = LoadSettings(job_);
  UpdateControls();
  ReadControls();
  startupComplete_ = true;
  if (const std::string note = DefaultsRenewedNote(load); !note.empty()) ReportStatus(note);
  Item(kPathField)->setFocus();
}

void COrvaneDlg::UpdateControls() {
  SetCurSel(kXPointsList, job_.xSel);
  SetCurSel(kYPointsList, job_.ySel);
  SetCurSel(kSplitList, job_.splitRule);  // an unknown rule shows no entry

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
  // A stored value that names no entry shows no selection, and stays as it is.
  SetCurSel(kControllerList, job_.controller);
  SetCurSel(kProbeUnitsList, job_.probeUnits);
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
  if (const int controller = GetCurSel(kControllerList); controller >= 0) {
    job_.controller = GetItemData(kControllerList, controller);
  }
  if (const int units = GetCurSel(kProbeUnitsList); units >= 0) {
    job_.probeUnits = GetItemData(kProbeUnitsList, units);
  }
  job_.splitRule = std::max(GetItemData(kSplitList, std::max(GetCurSel(kSplitList), 0)), 0);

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
  OpenProgram(*chosen);
}

void COrvaneDlg::OpenProgram(const std::string& path) {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  // Kept as chosen: file names here are case-sensitive.
  job_.lastDir = FolderOf(path);
  SetItemText(kPathField, path);
  progress_ = std::make_unique<CommandProgress>(
      this, QString::fromStdString("Scanning " + FileNameOf(path)), progressShowsAfter_);
  const std::int32_t reading = job_.modalReading;
  const ProgramScan scan = ScanProgramFile(path, job_, *this, segments_.writer());
  progress_.reset();
  // The extent, an adopted area or the modal reading taken on the way.
  if (scan.read || job_.modalReading != reading) UpdateControls();
  // A file that cannot be read is said on the status line, without a message.
  if (!scan.outcome.failure.empty()) {
    ReportStatus("Could not read " + path);
    return;
  }
  ShowOutcome(scan.outcome);
  // A refused program's toolpath shows where the reading stopped.
  if (scan.read) OnViewMode(ViewMode::kOriginal);
}

void COrvaneDlg::OpenProgramAtStart(const std::string& path) {
  OpenProgram(path);
  if (ModifiedToolpathBelongsTo(job_, PathText())) OnViewMode(ViewMode::kModified);
}

void COrvaneDlg::OnMap() {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  ShowOutcome(MapCommand(job_, PathText(), *this));
}

void COrvaneDlg::OnRun() {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  progress_ = std::make_unique<CommandProgress>(
      this, QString::fromStdString("Compensating " + FileNameOf(PathText())), progressShowsAfter_);
  const CommandOutcome outcome = RunCommand(job_, PathText(), *this, segments_.writer());
  progress_.reset();
  ShowOutcome(outcome);
  if (!outcome.succeeded) return;
  // The whole report, below the status line's own text, where the pointer finds it.
  if (QWidget* line = Item(kStatusLine)) {
    line->setToolTip(QString::fromStdString(GetItemText(kStatusLine) + "\n\n" + outcome.report));
  }
  OnViewMode(ViewMode::kModified);
}

void COrvaneDlg::OnImportLog() {
  ReadControls();
  std::optional<std::string> log = services_.GetOpenLogFileName(this, job_.programDir);
  if (!log) return;
  BusyCursor busy;
  // The results go into the probing program's units, told as Map tells them.
  std::string reason;
  const std::optional<G38ProbeSetup> setup = MakeG38Setup(job_, PathText(), reason);
  if (!setup) {
    ShowMessage(std::string(messages::kProbeLogImportFailed) + "\n" + reason);
    return;
  }
  ShowOutcome(ImportGrblLog(job_, *log, GrblLogOptions{setup->units, std::nullopt}));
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

void COrvaneDlg::ShowOutcome(const CommandOutcome& outcome) {
  if (outcome.refusal) ShowMessage(RefusalText(*outcome.refusal));
  if (!outcome.failure.empty()) ShowMessage(outcome.failure);
  if (!outcome.warning.empty()) ShowWarning(outcome.warning);
  if (!outcome.status.empty()) ReportStatus(outcome.status);
}

void COrvaneDlg::ShowMessage(std::string_view text) {
  if (progress_) progress_->Close();
  services_.ShowMessage(this, text);
}

bool COrvaneDlg::Ask(Question question) {
  if (progress_) progress_->Close();
  return services_.AskYesNo(this, QuestionText(question));
}

bool COrvaneDlg::Progress(const ReadProgress& progress) {
  return progress_ == nullptr || progress_->Report(progress);
}

void COrvaneDlg::ReportStatus(std::string_view text) {
  SetItemText(kStatusLine, text);
  if (QWidget* line = Item(kStatusLine)) {
    line->setToolTip(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

void COrvaneDlg::ShowWarning(std::string_view text) {
  if (progress_) progress_->Close();
  services_.ShowWarning(this, text);
}

bool COrvaneDlg::OfferModalReading(std::uint64_t moves, std::int64_t firstLine) {
  if (progress_) progress_->Close();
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
  // A dialog closed before its start-up ran never filled its fields; saving them would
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

void COrvaneDlg::resizeEvent(QResizeEvent* event) {
  DialogWindow::resizeEvent(event);
  FollowWindowSize();
}

void COrvaneDlg::FollowWindowSize() {
  const int dx = std::max(0, width() - minimumWidth());
  const int dy = std::max(0, height() - minimumHeight());
  for (const PlacedControl& placed : placedControls()) {
    QRect place = placed.place;
    if (IsViewButton(placed.control->id)) {
      place.translate(dx, 0);
    } else if (IsViewGroup(*placed.control)) {
      place.adjust(0, 0, dx, dy);
    } else if (placed.control->id == kStatusLine) {
      place.translate(0, dy);
      place.setWidth(place.width() + dx);
    } else {
      continue;
    }
    placed.widget->setGeometry(place);
  }
  if (preview_ != nullptr) {
    preview_->Widget()->setGeometry(
        MapDialogRect(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom)
            .adjusted(0, 0, dx, dy));
  }
}

void COrvaneDlg::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    CentreOnScreen();
  }
  DialogWindow::setVisible(visible);
}

void COrvaneDlg::CentreOnScreen() {
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame's size is known once the window system has decorated a window; until
  // then the window is centred as if it had none.
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  QRect outer(QPoint(0, 0), size().grownBy(frame));
  outer.moveCenter(area.center());
  // Larger than the screen, it keeps its title bar on it.
  outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
  move(outer.topLeft());
}

void COrvaneDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() != nullptr && DroppedFile(*event->mimeData())) {
    event->acceptProposedAction();
  }
}

void COrvaneDlg::dropEvent(QDropEvent* event) {
  std::optional<std::string> path =
      event->mimeData() != nullptr ? DroppedFile(*event->mimeData()) : std::nullopt;
  if (!path) return;
  event->acceptProposedAction();
  // Scanned once the drop has ended: its questions and progress must not keep the
  // program the file came from waiting.
  QTimer::singleShot(0, this, [this, file = *path] { OpenProgram(file); });
}

CAboutDlg::CAboutDlg(QWidget* parent) : DialogWindow(kAboutDialog, parent) {}

}  // namespace orvane::app
