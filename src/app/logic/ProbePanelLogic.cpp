#include "logic/ProbePanelLogic.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "commands/MapCommand.h"
#include "link/SerialPort.h"
#include "link/SerialPortList.h"
#include "machine/Jog.h"
#include "machine/SafeStop.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/Utf8Path.h"

namespace orvane::app {
namespace {

// How often the state line asks grbl for its status while nothing else is at work.
constexpr std::chrono::milliseconds kStatusEvery{250};

// The rates the baud list offers, where this system can set them.
constexpr std::array kBaudRates = {9600, 19200, 38400, 57600, 115200, 230400, 250000};

constexpr std::array kJogButtons = {kJogXMinusButton, kJogXPlusButton,  kJogYMinusButton,
                                    kJogYPlusButton,  kJogZMinusButton, kJogZPlusButton};

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string FileNameOf(const std::string& path) {
  return Utf8FromPath(PathFromUtf8(path).filename());
}

std::string Joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
  return text;
}

// A report's lines without the line end after the last.
std::string WithoutLastLineEnd(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string PointText(const MeasuredPoint& point) {
  std::string text = "Point ";
  AppendInteger(text, point.index + 1);
  text += " of ";
  AppendInteger(text, point.count);
  text += " (column ";
  AppendInteger(text, point.walk.column + 1);
  text += ", row ";
  AppendInteger(text, point.walk.row + 1);
  text += "): Z " + FormatFixed(point.point.z, kShownDecimals);
  if (point.left) {
    const std::int64_t seconds = point.left->count();
    text += ", about ";
    if (seconds >= 60) {
      AppendInteger(text, seconds / 60);
      text += " min ";
    }
    AppendInteger(text, seconds % 60);
    text += " s left";
  }
  return text;
}

}  // namespace

// What the machine's thread hears while it works, handed to the dialog's thread: every
// status report (the state line), each point measured (the progress's map). A stop asked
// for in the dialog ends the session's waits.
class ProbePanelLogic::Watcher : public ProbeRunObserver {
 public:
  explicit Watcher(ProbePanelLogic& panel) : panel_(panel) {}

  // The machine's thread, once made, before its first task. Held here rather than read
  // from the panel, whose pointer to it is null while the thread ends (and stops its task).
  void Attach(const MachineThread* thread) { thread_ = thread; }
  // The session whose reports are shown; null once the port closed. On the machine's
  // thread only.
  void Watch(const GrblSession* session) { session_ = session; }

  bool StopRequested() override { return thread_ != nullptr && thread_->StopRequested(); }
  void StatusRead(const GrblStatusReport& /*status*/) override {
    if (session_ == nullptr) return;
    panel_.view_.Post(
        [&panel = panel_, picture = PictureOf(*session_)] { panel.PictureArrived(picture); });
  }
  void PointMeasured(const MeasuredPoint& point) override {
    panel_.view_.Post([&panel = panel_, point] {
      panel.view_.ShowProbePoint(point.walk.column, point.walk.row, point.point.z);
      if (!panel.cancelling_) panel.view_.SetProbeProgressText(PointText(point));
    });
  }

 private:
  ProbePanelLogic& panel_;
  const MachineThread* thread_ = nullptr;
  const GrblSession* session_ = nullptr;
};

ProbePanelLogic::ProbePanelLogic(DialogView& view, DialogLogic& dialog)
    : view_(view), dialog_(dialog), watcher_(std::make_unique<Watcher>(*this)) {}

ProbePanelLogic::~ProbePanelLogic() {
  // The thread first: it stops what is at work, and nothing it runs may outlive the
  // watcher.
  thread_.reset();
}

void ProbePanelLogic::OnInitDialog() {
  int entries = 0;
  for (const int baud : kBaudRates) {
    if (!IsSupportedBaud(baud)) continue;
    std::string text;
    AppendInteger(text, baud);
    view_.AddListEntry(kBaudList, text, baud);
    if (baud == kDefaultBaud) view_.SetCurSel(kBaudList, entries);
    ++entries;
  }
  for (std::size_t index = 0; index < std::size(kJogSteps); ++index) {
    view_.AddListEntry(kJogStepList, kJogStepTexts[index], static_cast<int>(index));
  }
  view_.SetCurSel(kJogStepList, kDefaultJogStep);
  view_.SetItemText(kJogFeedField, kDefaultJogFeed);
  view_.SetItemText(kPlateField, "0");
  OnRefreshPorts();
  UpdatePanel();
}

void ProbePanelLogic::OnRefreshPorts() {
  // A path typed in (a pseudo-terminal, which is never listed) stays.
  const std::string typed = view_.GetItemText(kPortList, kMaxItemText);
  view_.ClearList(kPortList);
  const std::vector<SerialPortInfo> ports = ListSerialPorts();
  for (std::size_t index = 0; index < ports.size(); ++index) {
    view_.AddListEntry(kPortList, ports[index].name, static_cast<int>(index));
  }
  if (!typed.empty()) {
    view_.SetItemText(kPortList, typed);
  } else if (!ports.empty()) {
    view_.SetCurSel(kPortList, 0);
  }
}

bool ProbePanelLogic::Submit(MachineThread::Task task) {
  if (!thread_) {
    thread_ = std::make_unique<MachineThread>(
        [this](std::function<void()> work) { view_.Post(std::move(work)); },
        [this](Machine& machine) { IdlePoll(machine); }, kStatusEvery);
    watcher_->Attach(thread_.get());
  }
  if (!thread_->Submit(std::move(task))) return false;
  busy_ = true;
  UpdatePanel();
  return true;
}

void ProbePanelLogic::OnConnect() {
  if (link_ == Link::kOpening) {
    // Stops waiting for grbl's banner.
    thread_->RequestStop();
    return;
  }
  if (busy_) return;
  if (link_ == Link::kOpen) {
    Submit([this](Machine& machine) -> MachineThread::Finish {
      Close(machine);
      return [this] { Disconnected(); };
    });
    return;
  }
  const std::string port = Trimmed(view_.GetItemText(kPortList, kMaxItemText));
  if (port.empty()) {
    view_.ShowMessage(
        "Choose the serial port grbl is on, or type its path (a pseudo-terminal is not "
        "listed).");
    return;
  }
  const int baudEntry = view_.GetCurSel(kBaudList);
  const int baud = baudEntry < 0 ? kDefaultBaud : view_.GetItemData(kBaudList, baudEntry);
  port_ = port;
  baud_ = baud;
  link_ = Link::kOpening;
  const GrblTimings timings = timings_;
  if (!Submit([this, port, baud, timings](Machine& machine) -> MachineThread::Finish {
        std::string error;
        std::unique_ptr<SerialPort> opened = SerialPort::Open(port, baud, error);
        if (!opened) return [this, error] { ConnectFailed(error, false); };
        machine.link = std::move(opened);
        machine.session = std::make_unique<GrblSession>(*machine.link, timings, nullptr);
        machine.session->SetWatcher(watcher_.get());
        watcher_->Watch(machine.session.get());
        if (const StepResult failed = StartConnection(*machine.session)) {
          const bool cancelled = watcher_->StopRequested();
          Close(machine);
          return [this, reason = failed->reason, cancelled] { ConnectFailed(reason, cancelled); };
        }
        return [this, picture = PictureOf(*machine.session),
                banner = machine.session->reported().banner] { Connected(picture, banner); };
      })) {
    link_ = Link::kClosed;
  }
  UpdatePanel();
}

void ProbePanelLogic::Close(Machine& machine) {
  watcher_->Watch(nullptr);
  machine.Close();
}

void ProbePanelLogic::IdlePoll(Machine& machine) {
  const Answer answer = machine.session->ReadStatus();
  switch (answer.kind) {
    case AnswerKind::kOk:
      return;  // the watcher handed the report on
    case AnswerKind::kStopRequested:
      return;  // the thread ends
    case AnswerKind::kLost: {
      Close(machine);
      view_.Post([this, reason = answer.text] { LinkLost(reason); });
      return;
    }
    default: {
      // grbl restarted (its banner: the zero is gone), fell silent, or sent garbage: the
      // connection stays, and the status line says what happened.
      const StepFailure failure = FaultOf(answer, "a status report");
      view_.Post([this, reason = failure.reason, picture = PictureOf(*machine.session)] {
        picture_ = picture;
        dialog_.ReportStatus(reason);
        UpdatePanel();
      });
      return;
    }
  }
}

MachineThread::Finish ProbePanelLogic::FinishStep(Machine& machine, std::vector<std::string> said,
                                                  const StepResult& failed) {
  StepReport report;
  report.said = std::move(said);
  if (failed) {
    report.failure = failed->reason;
    if (failed->fault) {
      // Something went wrong while grbl worked: it is stopped safely, as a run is.
      const StopReport stopped = StopSafely(*machine.session, failed->linkLost);
      report.stop = stopped.said;
      report.advice = AfterStopAdvice(stopped);
      if (failed->linkLost) {
        Close(machine);
        report.closed = true;
      }
    }
  }
  if (machine.session) report.picture = PictureOf(*machine.session);
  return [this, report] { StepDone(report); };
}

void ProbePanelLogic::RunSteps(const ZeroSteps& steps, std::string_view activity) {
  if (!connected() || busy_) return;
  dialog_.ReadControls();
  LengthUnits units = LengthUnits::kMillimetres;
  if (steps.touchOff) {
    const std::optional<LengthUnits> panelUnits = PanelUnits();
    if (!panelUnits) return;
    units = *panelUnits;
  }
  dialog_.ReportStatus(activity);
  Submit([this, steps, units, job = dialog_.job()](Machine& machine) {
    std::vector<std::string> said;
    bool moved = false;
    const StepResult failed = MakeZeroKnown(*machine.session, job, units, steps, said, moved);
    return FinishStep(machine, std::move(said), failed);
  });
}

void ProbePanelLogic::OnHome() {
  if (!picture_.homingOn) return;
  ZeroSteps steps;
  steps.home = true;
  RunSteps(steps, "Homing ($H)...");
}

void ProbePanelLogic::OnUnlock() {
  if (!connected() || busy_ || !InAlarm(picture_)) return;
  const std::string question =
      "Unlock grbl ($X)?\n" + LockedReason(picture_) +
      " Unlock it only once the cause is cleared; then jog the probe clear of the work and "
      "set the work zero again before probing.";
  if (!view_.AskYesNo(question)) return;
  ZeroSteps steps;
  steps.unlock = true;
  RunSteps(steps, "Unlocking grbl ($X)...");
}

void ProbePanelLogic::OnSetZero() {
  ZeroSteps steps;
  steps.setZero = true;
  steps.keepZ = true;  // Z by touching off
  RunSteps(steps, "Setting X and Y zero where the tool stands...");
}

void ProbePanelLogic::OnTouchOff() {
  if (!connected() || busy_) return;
  dialog_.ReadControls();
  if (const std::string reason = CheckG38Settings(dialog_.job()); !reason.empty()) {
    view_.ShowMessage("Cannot touch off: " + reason);
    return;
  }
  const std::optional<double> plate = FieldNumber(kPlateField, "The plate's thickness");
  if (!plate) return;
  if (*plate < 0) {
    view_.ShowMessage("The plate's thickness cannot be below 0.");
    return;
  }
  ZeroSteps steps;
  steps.touchOff = true;
  steps.plate = *plate;
  RunSteps(steps, "Touching off: the probe moves down to the work...");
}

void ProbePanelLogic::OnJog(char axis, int direction) {
  if (!connected() || busy_) return;
  const int entry = view_.GetCurSel(kJogStepList);
  const int index = entry < 0 ? kDefaultJogStep : view_.GetItemData(kJogStepList, entry);
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kJogSteps)) return;
  const std::optional<double> feed = FieldNumber(kJogFeedField, "The jog feed");
  if (!feed) return;
  JogStep step;
  step.axis = axis;
  step.distance = direction * kJogSteps[static_cast<std::size_t>(index)];
  step.feed = *feed;
  // In the units of the state line, which shows where the step goes.
  step.units = picture_.reportsInches ? LengthUnits::kInches : LengthUnits::kMillimetres;
  Submit([this, step](Machine& machine) {
    return FinishStep(machine, {}, Jog(*machine.session, step));
  });
}

std::optional<LengthUnits> ProbePanelLogic::PanelUnits() {
  const std::string path = dialog_.PathText();
  if (!path.empty()) {
    std::string reason;
    if (const std::optional<G38ProbeSetup> setup = MakeG38Setup(dialog_.job(), path, reason)) {
      return setup->units;
    }
    view_.ShowMessage(reason);
    return std::nullopt;
  }
  if (const std::optional<ProbeUnits> chosen = dialog_.job().probeUnits.get()) return *chosen;
  view_.ShowMessage("Choose the units beside the controller: no program names them.");
  return std::nullopt;
}

std::optional<double> ProbePanelLogic::FieldNumber(int id, std::string_view name) {
  const std::string text = Trimmed(view_.GetItemText(id, kMaxItemText));
  if (text.empty()) return 0.0;
  if (const std::optional<double> value = ParseWholeNumber(text)) return value;
  view_.ShowMessage(std::string(name) + " \"" + text + "\" is not a number.");
  return std::nullopt;
}

void ProbePanelLogic::StartProbe(bool resume) {
  if (!connected() || busy_) return;
  dialog_.ReadControls();
  ProbeRequest request;
  request.resume = resume;
  request.port = port_;
  request.baud = baud_;
  CommandOutcome refused;
  const std::optional<ProbePlan> plan =
      PlanProbe(dialog_.job(), dialog_.extent(), dialog_.PathText(), request, dialog_, refused);
  if (!plan) {
    dialog_.ShowOutcome(refused);
    return;
  }
  const JobSettings& job = plan->run.job;
  ProbeProgressStart start;
  start.activity = (resume ? "Resuming the probing of " : "Probing ") +
                   FileNameOf(dialog_.PathText()) + " with grbl on " + port_;
  start.columns = job.xPoints;
  start.rows = job.yPoints;
  start.onCancel = [this] { OnCancelProbe(); };
  cancelling_ = false;
  view_.BeginProbeProgress(start);
  const std::vector<Point3> none;
  const std::vector<Point3>& measured = plan->run.measured ? *plan->run.measured : none;
  for (std::size_t k = 0; k < measured.size(); ++k) {
    const WalkPoint walked = plan->run.walk->Point(static_cast<std::int64_t>(k));
    view_.ShowProbePoint(walked.column, walked.row, measured[k].z);
  }
  view_.SetProbeProgressText(resume ? "Checking the work zero: the last point measured is "
                                      "probed again first"
                                    : "Checking grbl's state and the work zero");
  const bool submitted = Submit([this, plan = *plan](Machine& machine) {
    GrblSession& session = *machine.session;
    const ProbeOutcome outcome = CarryOutProbe(
        plan,
        [&session](const ProbeRunRequest& run, Transcript* transcript, ProbeRunObserver* observer) {
          Transcript* before = session.transcript();
          session.SetTranscript(transcript);
          ProbeRunResult result = RunGrblProbingOn(session, run, observer);
          session.SetTranscript(before);
          return result;
        },
        watcher_.get());
    const bool lost = outcome.run && outcome.run->linkLost;
    const MachinePicture picture = PictureOf(session);
    if (lost) Close(machine);
    return [this, outcome, picture, lost] { ProbeDone(outcome, picture, lost); };
  });
  if (!submitted) view_.EndProbeProgress();
}

void ProbePanelLogic::OnCancelProbe() {
  if (!busy_ || cancelling_ || thread_ == nullptr) return;
  cancelling_ = true;
  thread_->RequestStop();
  view_.SetProbeProgressText("Stopping grbl safely: a feed hold, then a soft reset...");
}

void ProbePanelLogic::PictureArrived(const MachinePicture& picture) {
  if (link_ == Link::kClosed) return;  // a report from before the port closed
  picture_ = picture;
  UpdatePanel();
}

void ProbePanelLogic::Connected(const MachinePicture& picture, const std::string& banner) {
  busy_ = false;
  link_ = Link::kOpen;
  picture_ = picture;
  dialog_.ReportStatus("Connected to grbl on " + port_ + " (" + banner + ").");
  UpdatePanel();
}

void ProbePanelLogic::ConnectFailed(const std::string& reason, bool cancelled) {
  busy_ = false;
  link_ = Link::kClosed;
  picture_ = {};
  if (cancelled) {
    dialog_.ReportStatus("Not connected: connecting to " + port_ + " was stopped.");
  } else {
    view_.ShowMessage("Cannot connect to grbl on " + port_ + ".\n" + reason);
    dialog_.ReportStatus("Not connected to " + port_ + ".");
  }
  UpdatePanel();
}

void ProbePanelLogic::StepDone(const StepReport& report) {
  busy_ = false;
  if (report.closed) {
    link_ = Link::kClosed;
    picture_ = {};
  } else {
    picture_ = report.picture;
  }
  if (!report.said.empty()) dialog_.ReportStatus(Joined(report.said));
  if (!report.failure.empty()) {
    std::string text = report.failure;
    if (!report.stop.empty()) text += "\n\n" + report.stop;
    if (!report.advice.empty()) text += "\n" + report.advice;
    view_.ShowMessage(text);
    dialog_.ReportStatus(report.failure);
  }
  UpdatePanel();
}

void ProbePanelLogic::LinkLost(const std::string& reason) {
  link_ = Link::kClosed;
  picture_ = {};
  view_.ShowMessage("The link to grbl on " + port_ + " was lost: " + reason +
                    ".\nConnect again, then set the work zero again: grbl restarts as its "
                    "port opens.");
  dialog_.ReportStatus("Not connected: the link to grbl was lost.");
  UpdatePanel();
}

void ProbePanelLogic::Disconnected() {
  busy_ = false;
  link_ = Link::kClosed;
  picture_ = {};
  dialog_.ReportStatus("Disconnected from grbl on " + port_ + ".");
  UpdatePanel();
}

void ProbePanelLogic::ProbeDone(const ProbeOutcome& probed, const MachinePicture& picture,
                                bool closed) {
  busy_ = false;
  cancelling_ = false;
  view_.EndProbeProgress();
  if (closed) {
    link_ = Link::kClosed;
    picture_ = {};
  } else {
    picture_ = picture;
  }
  const CommandOutcome& outcome = probed.outcome;
  const std::string report = WithoutLastLineEnd(outcome.report);
  if (outcome.succeeded) {
    // The new scan.csv: the height map shows it, and Run reads it.
    dialog_.ShowResultsOutcome(outcome);
    if (!report.empty()) view_.SetToolTip(kStatusLine, outcome.status + "\n\n" + report);
  } else {
    CommandOutcome shown = outcome;
    if (!report.empty()) shown.failure += "\n\n" + report;
    dialog_.ShowOutcome(shown);
    std::string status = outcome.failure;
    for (char& c : status) {
      if (c == '\n') c = ' ';
    }
    dialog_.ReportStatus(status);
  }
  UpdatePanel();
}

std::string ProbePanelLogic::NoteText() const {
  const std::optional<ProbeController> controller = dialog_.job().controller.get();
  if (controller == ProbeController::kLinuxCnc) {
    return "LinuxCNC runs the probing program and logs the points itself: Map writes the "
           "program. The live run here speaks to grbl.";
  }
  if (controller != ProbeController::kGrbl) {
    return "The probe cycle's controller runs the probing program itself: Map writes it. The "
           "live run here speaks to grbl (Controller: grbl).";
  }
  switch (link_) {
    case Link::kClosed:
      return "Connect to grbl to jog, set the work zero and probe the job's grid (type a "
             "pseudo-terminal's path into the port list).";
    case Link::kOpening:
      return "Connecting: grbl restarts as its port opens, so the work zero must be set again.";
    case Link::kOpen:
      break;
  }
  return ZeroText(picture_.zero);
}

void ProbePanelLogic::UpdatePanel() {
  const bool closed = link_ == Link::kClosed;
  const bool open = link_ == Link::kOpen;
  const bool ready = open && !busy_;
  for (const int id : {kPortList, kRefreshPortsButton, kBaudList}) view_.SetEnabled(id, closed);
  view_.SetItemText(kConnectButton, closed ? "Connect" : "Disconnect");
  view_.SetEnabled(kConnectButton, !busy_ || link_ == Link::kOpening);
  view_.SetEnabled(kHomeButton, ready && picture_.homingOn);
  view_.SetEnabled(kUnlockButton, ready && InAlarm(picture_));
  for (const int id : {kSetZeroButton, kTouchOffButton, kProbeButton}) view_.SetEnabled(id, ready);
  // Usable while a step is at work too (a press then does nothing): a button disabled
  // would lose the keyboard's focus, and with it the jogging by keys.
  for (const int id : kJogButtons) view_.SetEnabled(id, open);
  // A stopped run left the points it measured.
  std::error_code ignored;
  const std::uintmax_t kept =
      std::filesystem::file_size(PathFromUtf8(JobFiles(dialog_.job()).probePoints), ignored);
  view_.SetEnabled(kResumeButton, ready && !ignored && kept > 0);
  switch (link_) {
    case Link::kClosed:
      view_.SetItemText(kMachineStateLine, "Not connected");
      break;
    case Link::kOpening:
      view_.SetItemText(kMachineStateLine, "Connecting to " + port_ + "...");
      break;
    case Link::kOpen:
      view_.SetItemText(kMachineStateLine, StateLineText(picture_));
      break;
  }
  view_.SetItemText(kProbeNote, NoteText());
}

}  // namespace orvane::app
