// The main dialog: the job's controls, Browse, Map and Run, the preview and its buttons.
// It holds the job for the whole run, keeps it in step with the controls, and is the
// CommandUi through which the shared commands talk to the operator.
#pragma once

#include <string>
#include <string_view>

#include "dialog/DialogServices.h"
#include "dialog/DialogWindow.h"
#include "job/CommandUi.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "preview/ViewState.h"

class QContextMenuEvent;

namespace orvane::app {

class PreviewWindow;

class COrvaneDlg : public DialogWindow, public CommandUi {
  Q_OBJECT

 public:
  explicit COrvaneDlg(DialogServices& services, QWidget* parent = nullptr);
  ~COrvaneDlg() override;

  // Start-up: the point lists, the program folder (the current directory), the start
  // values, the preview, the settings, the controls. False, with the fields left empty,
  // when the preview cannot draw; the settings are then neither loaded nor saved.
  bool OnInitDialog();

  // Job to controls; the path field and the derived fields are left alone.
  void UpdateControls() override;
  // Controls to job, a typed number only when IsNumericText accepts it, then the
  // derived fields.
  void ReadControls();
  void UpdateGridInfo();
  void OnFieldChanged();
  void OnAutoRun();

  void OnBrowse();
  void OnMap();
  void OnRun();
  void OnViewButton(ViewButton button);
  void OnViewMode(ViewMode mode);
  void OnAbout();

  // CommandUi.
  void ShowMessage(std::string_view text) override;
  bool Ask(Question question) override;
  bool OfferModalReading(std::uint64_t moves, std::int64_t firstLine) override;
  std::string PathText() override;

  JobState& job() { return job_; }
  const ViewState& view() const { return view_; }
  const SegmentData& segmentData() const { return segments_.data(); }
  PreviewWindow* preview() const { return preview_; }
  bool startupComplete() const { return startupComplete_; }

  // Exit, Escape and the close box all end here.
  void done(int result) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BindHandlers();
  void FillPointLists();
  // Reads the controls and saves the settings, once, when the dialog ends.
  void OnDestroy();

  DialogServices& services_;
  JobState job_;
  SegmentView segments_;
  ViewState view_;
  PreviewWindow* preview_ = nullptr;  // owned by the dialog as its child window
  bool startupComplete_ = false;
  bool destroyed_ = false;
};

class CAboutDlg : public DialogWindow {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane::app
