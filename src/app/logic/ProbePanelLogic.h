// The Probe panel's logic, beside the dialog's: the connection to grbl (the port list, the
// baud, Connect and Disconnect), the machine's state line kept up to date while connected,
// the operator's steps towards a known work zero (Home when homing is on, Unlock only when
// asked and after saying why grbl locked, jogging by a step at a feed, Set Zero for X and
// Y, Touch Off for Z), and the job's grid probed for the program in the path field as
// orvane-cli probe does it, with its progress (the map filling in, Cancel stopping grbl
// safely), and resumed after a stop. The link runs on a thread of its own (MachineThread);
// what it finds comes back through DialogView::Post, so that the panel changes only on
// the dialog's thread, and a fake view delivers it when a test says.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/ProbeCommand.h"
#include "geom/LengthUnits.h"
#include "logic/DialogLogic.h"
#include "logic/DialogView.h"
#include "logic/MachinePicture.h"
#include "logic/MachineThread.h"
#include "machine/GrblSession.h"
#include "machine/MachineStart.h"

namespace orvane::app {

// The jog steps the step list offers, in the units grbl reports in.
inline constexpr double kJogSteps[] = {0.01, 0.1, 1.0, 10.0};
inline constexpr std::string_view kJogStepTexts[] = {"0.01", "0.1", "1", "10"};
inline constexpr int kDefaultJogStep = 2;  // 1
inline constexpr std::string_view kDefaultJogFeed = "500";

class ProbePanelLogic {
 public:
  // `view` and `dialog` must outlive the panel.
  ProbePanelLogic(DialogView& view, DialogLogic& dialog);
  // Asks a run at work to stop (grbl is stopped safely), waits for the machine's thread
  // and closes the port.
  ~ProbePanelLogic();
  ProbePanelLogic(const ProbePanelLogic&) = delete;
  ProbePanelLogic& operator=(const ProbePanelLogic&) = delete;

  // The lists (ports, baud, jog steps), the fields' start values, the controls as with
  // nothing connected. After the dialog's start-up, whose settings say the controller.
  void OnInitDialog();
  // A controller picked: the note says what the live run is for.
  void OnControllerChanged() { UpdatePanel(); }
  void OnRefreshPorts();
  // Connects, disconnects, or stops connecting, as the button says.
  void OnConnect();
  void OnHome();
  // Asks first, saying why grbl locked.
  void OnUnlock();
  void OnSetZero();
  void OnTouchOff();
  // A jog button or key: a step of the step list along `axis` ('X', 'Y', 'Z'), `direction`
  // +1 or -1, at the feed typed, in the units grbl reports in (the state line's). Nothing
  // while another task is at work.
  void OnJog(char axis, int direction);
  void OnProbe() { StartProbe(false); }
  void OnResume() { StartProbe(true); }
  // The probing progress's Cancel: grbl is stopped safely and the run ends.
  void OnCancelProbe();

  bool connected() const { return link_ == Link::kOpen; }
  // A task is at work on the machine's thread (connecting, a step, a run).
  bool busy() const { return busy_; }
  const MachinePicture& picture() const { return picture_; }
  // The waits of the next connection (tests make them shorter or longer).
  void setTimings(const GrblTimings& timings) { timings_ = timings; }

 private:
  class Watcher;
  enum class Link { kClosed, kOpening, kOpen };

  // What a step did, handed from the machine's thread.
  struct StepReport {
    std::vector<std::string> said;  // the steps taken, a sentence each
    std::string failure;            // why it failed; empty when it did not
    std::string stop;               // a fault: what stopping grbl sent and read back
    std::string advice;             // a fault: what to do before the machine moves again
    bool closed = false;            // the link was lost and the port closed
    MachinePicture picture;
  };

  bool Submit(MachineThread::Task task);
  // The steps towards a known zero, on the machine's thread.
  void RunSteps(const ZeroSteps& steps, std::string_view activity);
  void StartProbe(bool resume);
  // The units of the probing program for the program in the path field (its own G20/G21,
  // else the units list), which a touch-off's plate and moves are in; nullopt, said in a
  // message, when they cannot be told.
  std::optional<LengthUnits> PanelUnits();
  // A typed number of the panel; nullopt, said in a message, when it is not one.
  std::optional<double> FieldNumber(int id, std::string_view name);

  // On the machine's thread.
  void IdlePoll(Machine& machine);
  MachineThread::Finish FinishStep(Machine& machine, std::vector<std::string> said,
                                   const StepResult& failed);
  void Close(Machine& machine);

  // On the dialog's thread, as the machine's thread reports.
  void PictureArrived(const MachinePicture& picture);
  void Connected(const MachinePicture& picture, const std::string& banner);
  void ConnectFailed(const std::string& reason, bool cancelled);
  void StepDone(const StepReport& report);
  void LinkLost(const std::string& reason);
  void Disconnected();
  void ProbeDone(const ProbeOutcome& outcome, const MachinePicture& picture, bool closed);
  // The controls usable as things stand, the state line and the note.
  void UpdatePanel();
  std::string NoteText() const;

  DialogView& view_;
  DialogLogic& dialog_;
  std::unique_ptr<Watcher> watcher_;       // on the machine's thread
  std::unique_ptr<MachineThread> thread_;  // made at the first connection
  GrblTimings timings_;
  Link link_ = Link::kClosed;
  bool busy_ = false;
  bool cancelling_ = false;  // the probing progress's Cancel was pressed
  std::string port_;         // the port connected to, or being connected to
  int baud_ = 0;
  MachinePicture picture_;
};

}  // namespace orvane::app
