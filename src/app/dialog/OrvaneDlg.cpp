#include "dialog/OrvaneDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/ImportProbeLog.h"
#include "commands/MapCommand.h"
#include "commands/PreviewSurface.h"
#include "commands/ReprobeCommand.h"
#include "commands/RunCommand.h"
#include "commands/ScanChecks.h"
#include "commands/ToolpathFiles.h"
#include "dialog/CommandProgress.h"
#include "dialog/HeightMapControls.h"
#include "dialog/JobControls.h"
#include "dialog/PreviewWindow.h"
#include "dialog/Resources.h"
#include "dialog/WindowPlacement.h"
#include "job/ProbingSizes.h"
#include "job/Settings.h"
#include "preview/PreviewMouse.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

constexpr std::string_view kWorkOffsetPrompt =
    "Work offset X,Y,Z, as $# reports it for the work system in use (in the units grbl "
    "reports):";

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
  for (const NumberField& field : kNumberFields) {
    OnKillFocus(field.id, [this] { OnFieldChanged(); });
  }
  OnSelChange(kXPointsList, [this] { OnFieldChanged(); });
  OnSelChange(kYPointsList, [this] { OnFieldChanged(); });
  OnSelChange(kSplitList, [this] { OnFieldChanged(); });
  OnClicked(kAutoRunCheck, [this] { OnAutoRun(); });
  OnSelChange(kControllerList, [this] {
    OnFieldChanged();
    FitCalibrationToController();
  });
  // A calibration the operator typed is theirs: the controller's choice leaves it.
  if (auto* calibration = qobject_cast<QLineEdit*>(Item(kCalibrationField))) {
    connect(calibration, &QLineEdit::textEdited, this, [this] { calibrationTyped_ = true; });
  }
  OnSelChange(kProbeUnitsList, [this] { OnFieldChanged(); });
  OnClicked(kImportLogButton, [this] { OnImportLog(); });
  OnClicked(kReprobeButton, [this] { OnReprobe(); });
  OnClicked(kImportReprobeButton, [this] { OnImportReprobe(); });
  OnClicked(kModalCheck,
            [this] { job_.reading = IsChecked(kModalCheck) ? Reading::kModal : Reading::kStrict; });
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

void COrvaneDlg::OnInitDialog() {
  FillJobLists(*this);
  job_ = MakeStartJob(CurrentDirectory());

  preview_ = services_.CreatePreview(this, segments_.data(), view_);
  FollowWindowSize(*this, preview_->Widget());
  segments_.SetRepaintCallback([this] { preview_->Invalidate(); });
  // Without a preview (no OpenGL on this display) its area says why, and everything else
  // works as with one: the settings are shown and saved, the commands write their files.
  if (preview_->InitGL()) {
    new PreviewMouse(preview_->Widget(), view_, [this] { preview_->Invalidate(); });
  }
  heightMap_ = new HeightMapControls(*this, *preview_, segments_.data(), job_);

  const SettingsLoad load = LoadSettings(job_);
  heightMap_->ShowJob();
  UpdateControls();
  ReadControls();
  startupComplete_ = true;
  if (const std::string note = DefaultsRenewedNote(load); !note.empty()) ReportStatus(note);
  FitCalibrationToController();
  Item(kPathField)->setFocus();
}

void COrvaneDlg::UpdateControls() {
  ShowJob(*this, job_);
  ShowGridInfo(*this, job_);
  ShowExtent(*this, extent_);
}

void COrvaneDlg::ReadControls() {
  ReadJob(*this, job_);
  ShowGridInfo(*this, job_);
}

void COrvaneDlg::OnFieldChanged() {
  ReadControls();
  UpdateControls();
}

// The probe cycle's start calibration under a G38.2 controller would drop every height by
// one unit: the field takes the value that fits, and the status line says so. A value the
// operator typed stays.
void COrvaneDlg::FitCalibrationToController() {
  if (calibrationTyped_) return;
  const auto fitting = CalibrationForController(job_.controller.get(), job_.probeCalibration);
  if (!fitting) return;
  job_.probeCalibration = *fitting;
  UpdateControls();
  ReportStatus(CalibrationSetNote(job_.controller.get()));
}

void COrvaneDlg::OnAutoRun() { job_.autoRun = IsChecked(kAutoRunCheck); }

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
  const Reading reading = job_.reading.get();
  const ProgramScan scan = ScanProgramFile(path, job_, *this, segments_.writer());
  progress_.reset();
  // The extent, an adopted area or the modal reading taken on the way.
  if (scan.read) extent_ = scan.extent;
  if (scan.read || job_.reading.get() != reading) UpdateControls();
  // A file that cannot be read is said on the status line, without a message.
  if (!scan.outcome.failure.empty()) {
    ReportStatus("Could not read " + path);
    return;
  }
  ShowOutcome(scan.outcome);
  // A refused program's toolpath shows where the reading stopped.
  if (scan.read) OnViewMode(ViewMode::kOriginal);
  ShowScannedSurface();
}

void COrvaneDlg::ShowScannedSurface() {
  if (heightMap_ == nullptr) return;
  PreviewSurfaceLoad load = SurfaceAtBrowse(job_, PathText());
  heightMap_->SetSurface(std::move(load.surface));
  if (load.whyNot.empty()) return;
  const std::string status = GetItemText(kStatusLine);
  ReportStatus((status.empty() ? "" : status + "; ") + "height map not shown: " + load.whyNot);
}

void COrvaneDlg::OpenProgramAtStart(const std::string& path) {
  OpenProgram(path);
  if (ModifiedToolpathBelongsTo(job_, PathText())) OnViewMode(ViewMode::kModified);
}

void COrvaneDlg::OnMap() {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  const CommandOutcome outcome = MapCommand(job_, extent_, PathText(), *this);
  if (outcome.sizesUnits) {
    job_ = JobWithSizesIn(job_, *outcome.sizesUnits);
    UpdateControls();
  }
  ShowOutcome(outcome);
  // What scan.csv answers changed: a new probing program, or new results.
  if (outcome.succeeded) ShowScannedSurface();
}

void COrvaneDlg::OnRun() {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  progress_ = std::make_unique<CommandProgress>(
      this, QString::fromStdString("Compensating " + FileNameOf(PathText())), progressShowsAfter_);
  const CommandOutcome outcome = RunCommand(job_, extent_, PathText(), *this, segments_.writer());
  progress_.reset();
  if (outcome.surface) probed_ = outcome.surface;
  ShowOutcome(outcome);
  if (!outcome.succeeded) return;
  // The whole report, below the status line's own text, where the pointer finds it.
  if (QWidget* line = Item(kStatusLine)) {
    line->setToolTip(QString::fromStdString(GetItemText(kStatusLine) + "\n\n" + outcome.report));
  }
  if (heightMap_ != nullptr) heightMap_->SetSurface(SurfaceAfterRun(job_, probed_, PathText()));
  OnViewMode(ViewMode::kModified);
}

void COrvaneDlg::OnImportLog() {
  ReadControls();
  std::optional<std::string> log = services_.GetOpenLogFileName(this, job_.programDir);
  if (!log) return;
  BusyCursor busy;
  const std::optional<GrblLogOptions> options = LogImportOptions();
  if (!options) return;
  ShowImportOutcome(ImportGrblLog(job_, *log, *options));
}

// The probing program's units, told as Map tells them, and the work-offset question;
// nullopt, with the reason shown, when the job has no G38.2 probing program.
std::optional<GrblLogOptions> COrvaneDlg::LogImportOptions() {
  std::string reason;
  const std::optional<G38ProbeSetup> setup = MakeG38Setup(job_, PathText(), reason);
  if (!setup) {
    ShowMessage(std::string(messages::kProbeLogImportFailed) + "\n" + reason);
    return std::nullopt;
  }
  return GrblLogOptions{setup->units, std::nullopt,
                        [this](std::string_view why) { return AskWorkOffset(why); }};
}

void COrvaneDlg::ShowImportOutcome(const CommandOutcome& outcome) {
  ShowOutcome(outcome);
  // New results change what the height map shows.
  if (outcome.succeeded) ShowScannedSurface();
}

// The work offset typed in when the log reports none: "X,Y,Z" as $# would have reported
// it; asked again until it reads as three numbers or the operator cancels.
std::optional<Point3> COrvaneDlg::AskWorkOffset(std::string_view reason) {
  std::string text = std::string(reason) + "\n\n" + std::string(kWorkOffsetPrompt);
  std::string typed;
  while (const std::optional<std::string> answer = services_.AskText(this, text, typed)) {
    if (const auto values = ParseNumberList(*answer, 3)) {
      return Point3{(*values)[0], (*values)[1], (*values)[2]};
    }
    typed = *answer;
    text = std::string(reason) + "\n\n\"" + typed + "\" is not three numbers. " +
           std::string(kWorkOffsetPrompt);
  }
  return std::nullopt;
}

void COrvaneDlg::OnReprobe() {
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  ShowOutcome(ReprobeMapCommand(job_, PathText()));
}

void COrvaneDlg::OnImportReprobe() {
  ReadControls();
  std::optional<std::string> results = services_.GetOpenLogFileName(this, job_.programDir);
  if (!results) return;
  BusyCursor busy;
  SetItemText(kStatusLine, "");
  const std::optional<GrblLogOptions> options = LogImportOptions();
  if (!options) return;
  ShowImportOutcome(ImportReprobe(job_, *results, *options));
}

void COrvaneDlg::OnViewButton(ViewButton button) {
  PressViewButton(view_, button);
  if (preview_ != nullptr) preview_->Invalidate();
}

void COrvaneDlg::OnViewMode(ViewMode mode) {
  SelectViewMode(view_, mode, job_.probeCalibration);
  // Repaints when the file loads; a missing file changes nothing.
  if (segments_.LoadSegmentFile(JoinPath(job_.programDir, SegmentFileFor(mode))) &&
      heightMap_ != nullptr) {
    heightMap_->ShowingMode(mode);
  }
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

bool COrvaneDlg::Ask(Question question, std::string_view detail) {
  if (progress_) progress_->Close();
  const std::string_view text = QuestionText(question);
  return services_.AskYesNo(this, detail.empty() ? std::string(text) : WithReason(text, detail));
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

bool COrvaneDlg::AcceptScanDoubts(std::string_view findings) {
  if (progress_) progress_->Close();
  return services_.AskYesNo(this, ScanDoubtsQuestion(findings));
}

void COrvaneDlg::ExtentScanned(const ProgramExtent& extent) {
  extent_ = extent;
  ShowExtent(*this, extent_);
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
  FollowWindowSize(*this, preview_ != nullptr ? preview_->Widget() : nullptr);
  if (heightMap_ != nullptr) heightMap_->FollowWindowSize();
}

void COrvaneDlg::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    CentreOnScreen(*this);
  }
  DialogWindow::setVisible(visible);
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
