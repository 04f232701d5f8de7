// The main dialog's window: its controls bound to the dialog's logic (logic/DialogLogic.h)
// and the Probe panel's (logic/ProbePanelLogic.h), which decide what every button, field
// and list does and show it through the window's widgets (dialog/WidgetView.h); the
// window itself places the preview, takes dropped files and opens the About box.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "dialog/DialogServices.h"
#include "dialog/DialogWindow.h"
#include "dialog/WidgetView.h"
#include "logic/DialogLogic.h"
#include "logic/ProbePanelLogic.h"

class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

namespace orvane::app {

class CommandProgress;
class HeightMapControls;
class PreviewWindow;
class ProbeProgress;

// The one local file that a drop onto the dialog carries, if that is what it carries.
std::optional<std::string> DroppedFile(const QMimeData& data);

class COrvaneDlg : public DialogWindow {
  Q_OBJECT

 public:
  explicit COrvaneDlg(DialogServices& services, QWidget* parent = nullptr);
  ~COrvaneDlg() override;

  // Start-up: the preview (or, where it cannot draw, a note in its place), then the
  // logic's (the point lists, the program folder from the current directory, the start
  // values, the settings, the controls); the path field takes the focus.
  void OnInitDialog();

  // The logic's, for the program's start and the tests.
  void UpdateControls() { logic_.UpdateControls(); }
  void OpenProgram(const std::string& path) { logic_.OpenProgram(path); }
  void OpenProgramAtStart(const std::string& path) { logic_.OpenProgramAtStart(path); }
  void OnViewMode(ViewMode mode) { logic_.OnViewMode(mode); }
  JobSettings& job() { return logic_.job(); }
  const ProbedSurface* probed() const { return logic_.probed(); }
  const ProgramExtent& extent() const { return logic_.extent(); }
  const ViewState& view() const { return logic_.previewState(); }
  const SegmentData& segmentData() const { return logic_.segmentData(); }
  bool startupComplete() const { return logic_.startupComplete(); }

  PreviewWindow* preview() const { return widgets_.preview(); }
  HeightMapControls* heightMap() const { return widgets_.heightMap(); }
  // The progress dialog of the command at work, once it shows.
  CommandProgress* progress() const { return widgets_.progress(); }
  void setProgressShowsAfter(std::chrono::milliseconds delay) {
    widgets_.setProgressShowsAfter(delay);
  }
  // The Probe panel's logic, and the progress of its run at work (null when none is).
  ProbePanelLogic& probePanel() { return panel_; }
  ProbeProgress* probeProgress() const { return widgets_.probeProgress(); }

  void OnAbout();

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
  // The controls' notifications to the logic, as the message map routes them.
  void BindHandlers();
  void BindProbePanel();

  WidgetView widgets_;  // before the logic, which shows everything through it
  DialogLogic logic_;
  ProbePanelLogic panel_;  // after the dialog's logic, which it uses; ends first
  bool placed_ = false;
};

class CAboutDlg : public DialogWindow {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane::app
