// The main dialog: the job's controls, Browse, Map and Run, the preview and its buttons.
// It holds the job and the extent of the last program read for the whole run, keeps them
// in step with the controls, is the CommandUi through which the shared commands ask the
// operator, and shows what each command returns.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "dialog/DialogServices.h"
#include "dialog/DialogWindow.h"
#include "job/JobSettings.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"
#include "probing/GrblProbeLog.h"

class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

namespace orvane::app {

class CommandProgress;
class HeightMapControls;
class PreviewMouse;
class PreviewWindow;

// How long a command works before its progress dialog shows.
inline constexpr std::chrono::milliseconds kProgressShowsAfter{500};

// The one local file that a drop onto the dialog carries, if that is what it carries.
std::optional<std::string> DroppedFile(const QMimeData& data);

class COrvaneDlg : public DialogWindow, public CommandUi {
  Q_OBJECT

 public:
  explicit COrvaneDlg(DialogServices& services, QWidget* parent = nullptr);
  ~COrvaneDlg() override;

  // Start-up: the point lists, the program folder (the current directory), the start
  // values, the preview (or, where it cannot draw, a note in its place), the settings,
  // the controls.
  void OnInitDialog();

  // Job, its derived fields and the extent to controls; the path field is left alone.
  void UpdateControls();
  // Controls to job, a typed number only when IsNumericText accepts it, then the
  // derived fields.
  void ReadControls();
  void OnFieldChanged();
  void FitCalibrationToController();
  void OnAutoRun();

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
  void OnViewButton(ViewButton button);
  void OnViewMode(ViewMode mode);
  void OnAbout();

  // CommandUi.
  bool Ask(Question question, std::string_view detail) override;
  bool OfferModalReading(std::uint64_t moves, std::int64_t firstLine) override;
  bool AcceptScanDoubts(std::string_view findings) override;
  void ExtentScanned(const ProgramExtent& extent) override;
  bool Progress(const ReadProgress& progress) override;

  // The G-code path as the operator gave it.
  std::string PathText();
  // Puts a line on the status line, the whole of it in its tooltip.
  void ReportStatus(std::string_view text);

  JobSettings& job() { return job_; }
  // The probe results the last Run read; null before one read any.
  const ProbedSurface* probed() const { return probed_.get(); }
  // The extent of the program the last Browse read.
  const ProgramExtent& extent() const { return extent_; }
  const ViewState& view() const { return view_; }
  const SegmentData& segmentData() const { return segments_.data(); }
  PreviewWindow* preview() const { return preview_; }
  HeightMapControls* heightMap() const { return heightMap_; }
  bool startupComplete() const { return startupComplete_; }
  // The progress dialog of the command at work, once it shows.
  CommandProgress* progress() const { return progress_.get(); }
  void setProgressShowsAfter(std::chrono::milliseconds delay) { progressShowsAfter_ = delay; }

  // Exit, Escape and the close box all end here.
  void done(int result) override;
  // Centred on the screen the first time it shows, frame included where it is known.
  void setVisible(bool visible) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BindHandlers();
  // A refusal, a failure and a warning each in a message box, then the status line.
  void ShowOutcome(const CommandOutcome& outcome);
  void ShowMessage(std::string_view text);
  void ShowWarning(std::string_view text);
  // The grbl import's question when the log reports no work offset.
  std::optional<Point3> AskWorkOffset(std::string_view reason);
  std::optional<GrblLogOptions> LogImportOptions();
  // An import's outcome, then the height map from the new results.
  void ShowImportOutcome(const CommandOutcome& outcome);
  // The probed surface for the height map from scan.csv, when it passes Run's checks;
  // when it does not, the status line says why. At Browse, and after Map or an import.
  void ShowScannedSurface();
  // Reads the controls and saves the settings, once, when the dialog ends.
  void OnDestroy();

  DialogServices& services_;
  JobSettings job_;
  // The probe results the last Run read (null before one did), for the height map.
  std::shared_ptr<const ProbedSurface> probed_;
  ProgramExtent extent_;
  SegmentView segments_;
  ViewState view_;
  PreviewWindow* preview_ = nullptr;           // owned by the dialog as its child window
  HeightMapControls* heightMap_ = nullptr;     // likewise
  std::unique_ptr<CommandProgress> progress_;  // while Browse or Run reads its program
  std::chrono::milliseconds progressShowsAfter_ = kProgressShowsAfter;
  bool startupComplete_ = false;
  bool calibrationTyped_ = false;  // the operator typed the calibration since the start
  bool destroyed_ = false;
  bool placed_ = false;
};

class CAboutDlg : public DialogWindow {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane::app
