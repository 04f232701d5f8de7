#include "logic/DialogLogic.h"

#include <filesystem>
#include <limits>

#include "commands/ImportProbeLog.h"
#include "commands/JobAssembly.h"
#include "commands/MapCommand.h"
#include "commands/MapExport.h"
#include "commands/MapImport.h"
#include "commands/MapInUse.h"
#include "commands/PreviewSurface.h"
#include "commands/ProbeMapReading.h"
#include "commands/ReprobeCommand.h"
#include "commands/RunCommand.h"
#include "commands/ScanChecks.h"
#include "commands/ToolpathFiles.h"
#include "job/JobChanges.h"
#include "job/Settings.h"
#include "logic/JobControls.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

constexpr std::string_view kWorkOffsetPrompt =
    "Work offset X,Y,Z, as $# reports it for the work system in use (in the units grbl "
    "reports):";
constexpr std::string_view kMapUnitsPrompt = "Units of the map's numbers, mm or inch:";

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

class DialogLogic::Busy {
 public:
  explicit Busy(DialogView& view) : view_(view) { view_.BeginBusy(); }
  ~Busy() { view_.EndBusy(); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  DialogView& view_;
};

class DialogLogic::ProgressShown {
 public:
  ProgressShown(DialogLogic& logic, std::string_view activity) : logic_(logic) {
    logic_.view_.BeginProgress(activity);
    logic_.progressShown_ = true;
  }
  ~ProgressShown() {
    logic_.progressShown_ = false;
    logic_.view_.EndProgress();
  }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

 private:
  DialogLogic& logic_;
};

DialogLogic::DialogLogic(DialogView& view) : view_(view) {
  segments_.SetRepaintCallback([this] { view_.RepaintPreview(); });
}

void DialogLogic::OnInitDialog(const std::string& programDir) {
  FillJobLists(view_);
  LoadedJob loaded = LoadJob(programDir);
  job_ = std::move(loaded.job);
  const SettingsLoad& load = loaded.load;
  UpdateControls();
  ReadControls();
  startupComplete_ = true;
  std::string note = DefaultsRenewedNote(load);
  if (!load.pointCountsNote.empty()) note += (note.empty() ? "" : "; ") + load.pointCountsNote;
  if (!note.empty()) ReportStatus(note);
  FitCalibrationToController();
}

void DialogLogic::UpdateControls() {
  ShowJob(view_, job_);
  ShowGridInfo(view_, job_);
  ShowExtent(view_, extent_);
}

void DialogLogic::ReadControls() {
  ReadJob(view_, job_);
  ShowGridInfo(view_, job_);
}

void DialogLogic::OnFieldChanged() {
  ReadControls();
  UpdateControls();
}

void DialogLogic::OnControllerChanged() {
  OnFieldChanged();
  FitCalibrationToController();
}

void DialogLogic::FitCalibrationToController() {
  if (calibrationTyped_) return;
  const std::optional<CalibrationFit> fit = FitCalibration(job_);
  if (!fit) return;
  TakeChanges(job_, fit->changes);
  UpdateControls();
  ReportStatus(fit->note);
}

void DialogLogic::OnAutoRun() { job_.autoRun = view_.IsChecked(kAutoRunCheck); }

void DialogLogic::OnModalReading() {
  job_.reading = view_.IsChecked(kModalCheck) ? Reading::kModal : Reading::kStrict;
}

void DialogLogic::OnSingleTouch() {
  job_.singleTouch = view_.IsChecked(kSingleTouchCheck);
  ShowGridInfo(view_, job_);
}

void DialogLogic::OnBrowse() {
  std::optional<std::string> chosen = view_.ChooseFileToOpen(FileToOpen::kProgram, job_.lastDir);
  if (!chosen) return;
  OpenProgram(*chosen);
}

void DialogLogic::OpenProgram(const std::string& path) {
  Busy busy(view_);
  ClearStatus();
  // Kept as chosen: file names here are case-sensitive.
  job_.lastDir = FolderOf(path);
  view_.SetItemText(kPathField, path);
  // A new tool's Z zero was set for the program before; the map is kept for this one.
  view_.SetItemText(kZeroAtField, "");
  mapKept_.clear();
  const Reading reading = job_.reading.get();
  ProgramScan scan;
  {
    ProgressShown progress(*this, "Scanning " + FileNameOf(path));
    scan = ScanProgramFile(path, job_, *this, segments_.writer());
  }
  TakeChanges(job_, scan.outcome.changes);
  // The extent, an adopted area or the modal reading taken on the way.
  if (scan.read) extent_ = scan.extent;
  if (scan.read || job_.reading.get() != reading) UpdateControls();
  // A file that cannot be read is said on the status line, without a message.
  if (!scan.outcome.failure.empty()) {
    ReportStatus("Could not read " + path);
    return;
  }
  ShowOutcome(scan.outcome);
  if (!mapKept_.empty()) {
    const std::string status = view_.GetItemText(kStatusLine, kMaxItemText);
    ReportStatus((status.empty() ? "" : status + "; ") + mapKept_);
  }
  // A refused program's toolpath shows where the reading stopped.
  if (scan.read) OnViewMode(ViewMode::kOriginal);
  ShowScannedSurface();
}

void DialogLogic::ShowScannedSurface() {
  // Before start-up there is no height map to show it on.
  if (!startupComplete_) return;
  PreviewSurfaceLoad load = SurfaceAtBrowse(job_, PathText());
  view_.ShowSurface(std::move(load.surface));
  if (load.whyNot.empty()) return;
  const std::string status = view_.GetItemText(kStatusLine, kMaxItemText);
  ReportStatus((status.empty() ? "" : status + "; ") + "height map not shown: " + load.whyNot);
}

void DialogLogic::OpenProgramAtStart(const std::string& path) {
  OpenProgram(path);
  if (ModifiedToolpathBelongsTo(job_, PathText())) OnViewMode(ViewMode::kModified);
}

void DialogLogic::OnMap() {
  Busy busy(view_);
  ClearStatus();
  const CommandOutcome outcome = MapCommand(job_, extent_, PathText(), *this);
  if (!outcome.changes.empty()) {
    TakeChanges(job_, outcome.changes);
    UpdateControls();
  }
  ShowOutcome(outcome);
  // What scan.csv answers changed: a new probing program, or new results.
  if (outcome.succeeded) ShowScannedSurface();
}

void DialogLogic::OnRun() {
  Busy busy(view_);
  ClearStatus();
  std::optional<ZeroPlace> zeroAt;
  if (!ReadZeroAt(zeroAt)) return;
  CommandOutcome outcome;
  {
    ProgressShown progress(*this, "Compensating " + FileNameOf(PathText()));
    outcome = RunCommand(job_, extent_, PathText(), *this, segments_.writer(), zeroAt);
  }
  if (outcome.surface) probed_ = outcome.surface;
  ShowOutcome(outcome);
  if (!outcome.succeeded) return;
  // The whole report, below the status line's own text, where the pointer finds it.
  view_.SetToolTip(kStatusLine,
                   view_.GetItemText(kStatusLine, kMaxItemText) + "\n\n" + outcome.report);
  view_.ShowSurface(SurfaceAfterRun(job_, probed_, PathText()));
  OnViewMode(ViewMode::kModified);
}

void DialogLogic::OnImportLog() {
  ReadControls();
  std::optional<std::string> log =
      view_.ChooseFileToOpen(FileToOpen::kProbeResults, job_.programDir);
  if (!log) return;
  Busy busy(view_);
  const std::optional<GrblLogOptions> options = LogImportOptions();
  if (!options) return;
  ShowResultsOutcome(ImportGrblLog(job_, *log, *options));
}

// The probing program's units, told as Map tells them, and the work-offset question;
// nullopt, with the reason shown, when the job has no G38.2 probing program.
std::optional<GrblLogOptions> DialogLogic::LogImportOptions() {
  std::string reason;
  const std::optional<G38ProbeSetup> setup = MakeG38Setup(job_, PathText(), reason);
  if (!setup) {
    ShowMessage(std::string(messages::kProbeLogImportFailed) + "\n" + reason);
    return std::nullopt;
  }
  return GrblLogOptions{setup->units, std::nullopt,
                        [this](std::string_view why) { return AskWorkOffset(why); }};
}

void DialogLogic::ShowResultsOutcome(const CommandOutcome& outcome) {
  ShowOutcome(outcome);
  // New results change what the height map shows.
  if (outcome.succeeded) ShowScannedSurface();
}

// The work offset typed in when the log reports none: "X,Y,Z" as $# would have reported
// it; asked again until it reads as three numbers or the operator cancels.
std::optional<Point3> DialogLogic::AskWorkOffset(std::string_view reason) {
  std::string text = std::string(reason) + "\n\n" + std::string(kWorkOffsetPrompt);
  std::string typed;
  while (const std::optional<std::string> answer = view_.AskText(text, typed)) {
    if (const auto values = ParseNumberList(*answer, 3)) {
      return Point3{(*values)[0], (*values)[1], (*values)[2]};
    }
    typed = *answer;
    text = std::string(reason) + "\n\n\"" + typed + "\" is not three numbers. " +
           std::string(kWorkOffsetPrompt);
  }
  return std::nullopt;
}

void DialogLogic::OnReprobe() {
  Busy busy(view_);
  ClearStatus();
  ShowOutcome(ReprobeMapCommand(job_, PathText()));
}

void DialogLogic::OnImportReprobe() {
  ReadControls();
  std::optional<std::string> results =
      view_.ChooseFileToOpen(FileToOpen::kProbeResults, job_.programDir);
  if (!results) return;
  Busy busy(view_);
  ClearStatus();
  const std::optional<GrblLogOptions> options = LogImportOptions();
  if (!options) return;
  ShowResultsOutcome(ImportReprobe(job_, *results, *options));
}

void DialogLogic::OnImportMap() {
  ReadControls();
  const std::optional<std::string> file =
      view_.ChooseFileToOpen(FileToOpen::kHeightMap, job_.programDir);
  if (!file) return;
  Busy busy(view_);
  ClearStatus();
  MapImportOptions options;
  options.askUnits = [this](std::string_view why) { return AskMapUnits(why); };
  const CommandOutcome outcome = ImportMapFile(job_, *file, options);
  if (!outcome.changes.empty()) {
    // The map's grid is the job's now, kept as Map's job is.
    TakeChanges(job_, outcome.changes);
    UpdateControls();
  }
  ShowResultsOutcome(outcome);
  if (outcome.succeeded) {
    view_.SetToolTip(kStatusLine,
                     view_.GetItemText(kStatusLine, kMaxItemText) + "\n\n" + outcome.report);
  }
}

void DialogLogic::OnExportMap() {
  ReadControls();
  const std::optional<MapFileChoice> choice = view_.ChooseMapToSave(job_.programDir);
  if (!choice) return;
  Busy busy(view_);
  ClearStatus();
  const CommandOutcome outcome = ExportMapCommand(job_, choice->format, choice->path);
  ShowOutcome(outcome);
  if (outcome.succeeded) {
    view_.SetToolTip(kStatusLine,
                     view_.GetItemText(kStatusLine, kMaxItemText) + "\n\n" + outcome.report);
  }
}

// "mm" or "inch", asked again until it is one of them or the operator cancels.
std::optional<LengthUnits> DialogLogic::AskMapUnits(std::string_view why) {
  std::string text = std::string(why) + ".\n\n" + std::string(kMapUnitsPrompt);
  std::string typed;
  while (const std::optional<std::string> answer = view_.AskText(text, typed)) {
    if (*answer == "mm") return LengthUnits::kMillimetres;
    if (*answer == "inch") return LengthUnits::kInches;
    typed = *answer;
    text = std::string(why) + ".\n\n\"" + typed + "\" is neither. " + std::string(kMapUnitsPrompt);
  }
  return std::nullopt;
}

bool DialogLogic::ReadZeroAt(std::optional<ZeroPlace>& place) {
  const std::string text = view_.GetItemText(kZeroAtField, kMaxItemText);
  // Blanks typed around the numbers are no part of them.
  std::string numbers = text;
  std::erase_if(numbers, [](char c) { return c == ' ' || c == '\t'; });
  if (numbers.empty()) return true;
  if (const auto values = ParseNumberList(numbers, 2)) {
    place = ZeroPlace{(*values)[0], (*values)[1]};
    return true;
  }
  ShowMessage(WithReason(messages::kFileCreationFailed,
                         "Z Zero At: \"" + text +
                             "\" is not X,Y, the place where the new tool's Z zero was set "
                             "(two numbers, in the program's units); leave it empty to run with "
                             "the map as probed"));
  return false;
}

void DialogLogic::OnViewButton(ViewButton button) {
  PressViewButton(previewState_, button);
  view_.RepaintPreview();
}

void DialogLogic::OnViewMode(ViewMode mode) {
  // The probe points stand at the heights Run added the map's calibration to: the job's,
  // but none for a map imported from another tool.
  double calibration = job_.probeCalibration;
  const JobFiles files(job_);
  if (mode == ViewMode::kMapData) {
    CommandOutcome unread;
    if (const std::optional<ProbeMap> map = ReadMapRecordFor(job_, files, {}, unread)) {
      calibration = map->job.probeCalibration;
    }
  }
  SelectViewMode(previewState_, mode, calibration);
  // Repaints when the file loads; a missing file changes nothing.
  if (segments_.LoadSegmentFile(files.ToolpathFor(mode))) {
    view_.ShowingMode(mode);
  }
}

void DialogLogic::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // A dialog closed before its start-up ran never filled its fields; saving them would
  // replace the stored settings with empty values.
  if (!startupComplete_) return;
  ReadControls();
  SaveSettings(job_);
}

void DialogLogic::ShowOutcome(const CommandOutcome& outcome) {
  if (outcome.refusal) ShowMessage(RefusalText(*outcome.refusal));
  if (!outcome.failure.empty()) ShowMessage(outcome.failure);
  if (!outcome.warning.empty()) ShowWarning(outcome.warning);
  if (!outcome.status.empty()) ReportStatus(outcome.status);
}

void DialogLogic::ShowMessage(std::string_view text) {
  if (progressShown_) view_.HideProgress();
  view_.ShowMessage(text);
}

void DialogLogic::ShowWarning(std::string_view text) {
  if (progressShown_) view_.HideProgress();
  view_.ShowWarning(text);
}

bool DialogLogic::Ask(Question question, std::string_view detail) {
  // The job's map serves another program of the job whose cuts it holds: taking that
  // program's extent as the area would need Map and probing again.
  if (question == Question::kAdoptExtent) {
    if (std::optional<std::string> kept = MapKeptFor(job_, PathText(), extent_)) {
      mapKept_ = *std::move(kept);
      return false;
    }
  }
  if (progressShown_) view_.HideProgress();
  return view_.AskYesNo(QuestionShown(question, detail));
}

void DialogLogic::ExtentScanned(const ProgramExtent& extent) {
  extent_ = extent;
  ShowExtent(view_, extent_);
}

bool DialogLogic::Progress(const ReadProgress& progress) {
  return !progressShown_ || view_.ReportProgress(progress);
}

void DialogLogic::ReportStatus(std::string_view text) {
  view_.SetItemText(kStatusLine, text);
  view_.SetToolTip(kStatusLine, text);
}

void DialogLogic::ClearStatus() { view_.SetItemText(kStatusLine, ""); }

// The whole path: a cut one would name another file, and paths here may be far longer
// than a field's usual 255-character read.
std::string DialogLogic::PathText() const {
  return view_.GetItemText(kPathField, std::numeric_limits<std::size_t>::max());
}

}  // namespace orvane::app
