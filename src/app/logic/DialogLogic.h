// The main dialog's logic, apart from its widgets: it holds the job, the extent of the
// last program read, the preview's segment data and view state for the whole run, keeps
// the job in step with the controls, dispatches Browse, Map, Run, the probe results'
// imports and the view buttons to the commands, is the CommandUi through which they ask
// the operator, and shows what each returns. It reaches the window only through a
// DialogView, so that it runs without Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "commands/ZeroAt.h"
#include "job/JobSettings.h"
#include "logic/DialogView.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"
#include "probing/GrblProbeLog.h"
#include "surface/ProbedSurface.h"

namespace orvane::app {

class DialogLogic : public CommandUi {
 public:
  // `view` must outlive the logic.
  explicit DialogLogic(DialogView& view);
  DialogLogic(const DialogLogic&) = delete;
  DialogLogic& operator=(const DialogLogic&) = delete;

  // Start-up once the preview exists: the point lists, the start values for the program
  // folder `programDir`, the settings, the controls, the calibration fitted to the
  // controller.
  void OnInitDialog(const std::string& programDir);

  // Job, its derived fields and the extent to controls; the path field is left alone.
  void UpdateControls();
  // Controls to job, a typed number only when IsNumericText accepts it, then the
  // derived fields.
  void ReadControls();
  // A field left or a list entry picked.
  void OnFieldChanged();
  // A controller picked: as OnFieldChanged, then the calibration fitted to it.
  void OnControllerChanged();
  // The operator typed into the calibration field: the controller's choice leaves it.
  void OnCalibrationTyped() { calibrationTyped_ = true; }
  void OnAutoRun();
  // The "Read modal G-code" box clicked.
  void OnModalReading();
  // The "Single touch" box clicked: the probing program's touches, and so its time.
  void OnSingleTouch();

  void OnBrowse();
  // Browse once a file is chosen (also for a file given at start or dropped): the path
  // field, the scan, the extent, the adopt question; then the preview shows Original.
  void OpenProgram(const std::string& path);
  // At start with a file: as OpenProgram, but when the last Run of that program left its
  // compensated toolpath, the preview shows that instead.
  void OpenProgramAtStart(const std::string& path);
  void OnMap();
  void OnRun();
  // Asks for a sender's saved console log and writes scan.csv from grbl's probe results.
  void OnImportLog();
  // Writes the program that probes scan.csv's suspect points again (G38.2 controllers).
  void OnReprobe();
  // Asks for that program's results (LinuxCNC's scan-reprobe.csv or grbl's console log)
  // and puts them into scan.csv.
  void OnImportReprobe();
  // Asks for another tool's height map and imports it as scan.csv (asking its units when
  // the file states none); the job takes its probe area and points.
  void OnImportMap();
  // Asks where and in which format, and writes the probe map there.
  void OnExportMap();
  void OnViewButton(ViewButton button);
  void OnViewMode(ViewMode mode);
  // Reads the controls and saves the settings, once, however the dialog ends; nothing
  // when its start-up never ran.
  void OnDestroy();

  // CommandUi.
  bool Ask(Question question, std::string_view detail) override;
  void ExtentScanned(const ProgramExtent& extent) override;
  bool Progress(const ReadProgress& progress) override;

  // The G-code path as the operator gave it.
  std::string PathText() const;
  // Puts a line on the status line, the whole of it in its tooltip.
  void ReportStatus(std::string_view text);
  // A refusal, a failure and a warning each in a message box, then the status line.
  void ShowOutcome(const CommandOutcome& outcome);
  // The outcome of a command that wrote probe results (an import, a probing run), then
  // the height map from the new results.
  void ShowResultsOutcome(const CommandOutcome& outcome);

  JobSettings& job() { return job_; }
  // The probe results the last Run read; null before one read any.
  const ProbedSurface* probed() const { return probed_.get(); }
  // The extent of the program the last Browse read.
  const ProgramExtent& extent() const { return extent_; }
  // What the preview draws, and how: the preview keeps references to both.
  const SegmentData& segmentData() const { return segments_.data(); }
  ViewState& previewState() { return previewState_; }
  const ViewState& previewState() const { return previewState_; }
  bool startupComplete() const { return startupComplete_; }

 private:
  // The busy cursor, and a command's progress, for as long as the command works.
  class Busy;
  class ProgressShown;

  // The probe cycle's start calibration under a G38.2 controller would drop every height
  // by one unit: the field takes the value that fits, and the status line says so. A
  // value the operator typed stays.
  void FitCalibrationToController();
  void ShowMessage(std::string_view text);
  void ShowWarning(std::string_view text);
  // Empties the status line's text as a command starts; its tooltip stays until the next
  // report.
  void ClearStatus();
  // The grbl import's question when the log reports no work offset.
  std::optional<Point3> AskWorkOffset(std::string_view reason);
  std::optional<GrblLogOptions> LogImportOptions();
  // The probed surface for the height map from scan.csv, when it passes Run's checks;
  // when it does not, the status line says why. At Browse, and after Map or an import.
  void ShowScannedSurface();
  // The units of a map file that states none, typed in; nullopt when the operator cancels.
  std::optional<LengthUnits> AskMapUnits(std::string_view why);
  // Where a new tool's Z zero was set, from its field: nullopt when empty; false, with the
  // message shown, when it is not two numbers.
  bool ReadZeroAt(std::optional<ZeroPlace>& place);

  DialogView& view_;
  JobSettings job_;
  // The probe results the last Run read (null before one did), for the height map.
  std::shared_ptr<const ProbedSurface> probed_;
  ProgramExtent extent_;
  SegmentView segments_;
  ViewState previewState_;
  bool progressShown_ = false;  // a command's progress is on (shown, or waiting to show)
  bool startupComplete_ = false;
  bool calibrationTyped_ = false;  // the operator typed the calibration since the start
  // At Browse: the note that the job's probe map was kept for the program, not asking to
  // take its extent as the area (commands/MapInUse.h); empty when it was not.
  std::string mapKept_;
  bool destroyed_ = false;
};

}  // namespace orvane::app
