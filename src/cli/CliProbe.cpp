#include "CliProbe.h"

#include <chrono>
#include <cstdint>
#include <set>
#include <string_view>

#include "StopSignals.h"
#include "commands/ProbeCommand.h"
#include "link/SerialPort.h"
#include "link/SerialPortList.h"
#include "text/Number.h"

namespace orvane::cli {
namespace {

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// "1 min 05 s", "12 s".
std::string Duration(std::chrono::seconds left) {
  const std::int64_t seconds = left.count();
  std::string text;
  if (seconds >= 60) {
    AppendInteger(text, seconds / 60);
    text += " min ";
    if (seconds % 60 < 10) text += '0';
  }
  AppendInteger(text, seconds % 60);
  return text + " s";
}

// What the run tells, on the terminal: its steps as notes, each point on the progress
// line; a stop signal asks it to stop.
class CliProbeObserver : public ProbeRunObserver {
 public:
  CliProbeObserver(const ProgressLine& progress, const CliStreams& streams)
      : progress_(progress), streams_(streams) {}

  bool StopRequested() override { return StopSignals::Raised() != nullptr; }

  void Said(std::string_view text) override {
    progress_.clear();
    Print(streams_.errors, "note: " + std::string(text) + "\n");
    said_.emplace(text);
  }

  void StatusRead(const GrblStatusReport& status) override {
    state_ = std::string(GrblStateName(status.state));
  }

  void PointMeasured(const MeasuredPoint& point) override {
    std::string line = "Probing: point ";
    AppendInteger(line, point.index + 1);
    line += " of ";
    AppendInteger(line, point.count);
    line += ", Z " + FormatFixed(point.point.z, kShownDecimals);
    if (point.left) line += ", about " + Duration(*point.left) + " left";
    if (!state_.empty()) line += " (" + state_ + ")";
    progress_.show(line);
  }

  bool WasSaid(const std::string& text) const { return said_.count(text) > 0; }

 private:
  const ProgressLine& progress_;
  const CliStreams& streams_;
  std::string state_;
  std::set<std::string, std::less<>> said_;
};

}  // namespace

bool ProbeWithGrbl(const CliOptions& options, const JobSettings& job, const ProgramExtent& extent,
                   const std::string& path, CommandUi& ui, const ProgressLine& progress,
                   const CliStreams& streams) {
  ProbeRequest request;
  request.port = *options.port;
  request.baud = options.baud.value_or(kDefaultBaud);
  request.resume = options.resume;
  request.steps.unlock = options.unlock;
  request.steps.home = options.home;
  request.steps.setZero = options.setZero;
  request.steps.touchOff = options.touchOff;
  request.steps.plate = options.plate.value_or(0.0);

  std::string error;
  const std::unique_ptr<SerialPort> port = SerialPort::Open(request.port, request.baud, error);
  if (!port) {
    Print(streams.errors, WithReason(messages::kProbingRefused, error) + "\n");
    return false;
  }
  CliProbeObserver observer(progress, streams);
  ProbeOutcome probed;
  {
    const StopSignals signals;
    probed = ProbeCommand(job, extent, path, *port, request, ui, &observer);
  }
  progress.clear();
  const CommandOutcome& outcome = probed.outcome;
  if (!outcome.failure.empty()) {
    std::string failure = outcome.failure;
    if (const char* signal = StopSignals::Raised()) {
      // "Cancelled while ..." says what was cancelled; the signal says who asked.
      const std::size_t reason = failure.find('\n');
      if (reason != std::string::npos) failure.insert(reason + 1, std::string(signal) + ": ");
    }
    Print(streams.errors, failure + "\n");
  }
  std::string_view report = outcome.report;
  while (!report.empty()) {
    const std::size_t end = report.find('\n');
    const std::string line(report.substr(0, end));
    report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
    if (!observer.WasSaid(line)) Print(streams.errors, "note: " + line + "\n");
  }
  if (probed.run && probed.run->end == ProbeRunEnd::kStopped) {
    Print(streams.errors,
          "note: to go on once the cause is cleared: orvane-cli probe --resume with --home, or "
          "with --set-zero and --touch-off where the zero was set (and --unlock first while "
          "grbl is in Alarm).\n");
  }
  if (!outcome.succeeded) return false;
  Print(streams.output, outcome.status + "\n");
  return true;
}

bool ListPorts(const CliStreams& streams) {
  const std::vector<SerialPortInfo> ports = ListSerialPorts();
  if (ports.empty()) {
    Print(streams.errors,
          "No serial ports found (a pseudo-terminal is not listed: give its path to --port).\n");
  }
  for (const SerialPortInfo& port : ports) {
    Print(streams.output,
          port.name + (port.description.empty() ? "" : "  " + port.description) + "\n");
  }
  return true;
}

}  // namespace orvane::cli
