#include "CliApp.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "CliOptions.h"
#include "TerminalProgress.h"
#include "commands/BrowseCommand.h"
#include "commands/CommandUi.h"
#include "commands/ImportProbeLog.h"
#include "commands/MapCommand.h"
#include "commands/RunCommand.h"
#include "job/JobState.h"
#include "job/Settings.h"
#include "preview/SegmentFile.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/Utf8Path.h"

namespace orvane::cli {
namespace {

constexpr std::string_view kVersion = "orvane-cli 2.0\n";

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

class CliUi : public CommandUi {
 public:
  CliUi(const CliOptions& options, const CliStreams& streams, std::string pathText)
      : options_(options),
        streams_(streams),
        pathText_(std::move(pathText)),
        progress_(streams.errors, streams.progressShowsAfter) {}

  void ShowMessage(std::string_view text) override {
    progress_.Clear();
    Print(streams_.errors, std::string(text) + "\n");
    messageShown_ = true;
  }

  void ShowWarning(std::string_view text) override {
    progress_.Clear();
    Print(streams_.errors, "warning: " + std::string(text) + "\n");
  }

  bool Ask(Question question) override {
    const bool adopt = question == Question::kAdoptExtent;
    if (adopt ? options_.adopt : options_.yes) return true;
    progress_.Clear();
    if (!streams_.interactive) {
      // Answered No without asking: say so, and which option answers Yes.
      Print(streams_.errors, "\"" + std::string(QuestionText(question)) +
                                 "\" not asked: standard input is not a terminal; " +
                                 (adopt ? "--adopt" : "--yes") + " answers Yes\n");
      return false;
    }
    Print(streams_.errors, std::string(QuestionText(question)) + " [y/N] ");
    std::fflush(streams_.errors);
    char answer[64] = {};
    if (std::fgets(answer, sizeof answer, streams_.input) == nullptr) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
  }

  std::string PathText() override { return pathText_; }
  void UpdateControls() override {}

  bool Progress(const ReadProgress& progress) override {
    if (streams_.progress && !options_.quiet) progress_.Report(progress);
    return true;
  }
  // Names the work that the progress line then follows.
  void StartWork(std::string activity) { progress_.Start(std::move(activity)); }
  void EndWork() { progress_.Clear(); }

  void ShowRefusal(std::int64_t line, std::string_view reason) override {
    progress_.Clear();
    std::string text = "orvane-cli: LINE ";
    AppendInteger(text, line);
    text += ": ";
    text += reason;
    text += '\n';
    Print(streams_.errors, text);
    messageShown_ = true;
  }

  bool OfferModalReading(std::uint64_t moves, std::int64_t firstLine) override {
    // The question, answered by an option: "... Read it as modal G-code with --modal."
    progress_.Clear();
    std::string note = ModalOfferText(moves, firstLine);
    note.back() = ' ';
    Print(streams_.errors, "note: " + note + "with --modal.\n");
    return false;
  }

  bool messageShown() const { return messageShown_; }

 private:
  const CliOptions& options_;
  const CliStreams& streams_;
  std::string pathText_;
  TerminalProgress progress_;
  bool messageShown_ = false;
};

std::string CurrentDirectory() {
  std::error_code error;
  std::string dir = Utf8FromPath(std::filesystem::current_path(error));
  return error ? std::string() : dir;
}

std::string MakeAbsolute(const std::string& path) {
  if (IsAbsolutePath(path)) return path;
  return JoinPath(CurrentDirectory(), path);
}

// The job values: start values, SETTINGS.SAV, the point lists resolved as reading the
// dialog's controls would, then the options.
JobState MakeJob(const CliOptions& options, const CliStreams& streams) {
  std::string dir = options.dir ? *options.dir : CurrentDirectory();
  JobState job = MakeStartJob(dir);
  SettingsLoad load = LoadSettings(job);
  // A choice given on the command line replaces what the file held anyway.
  if (options.modal) load.readingDefaulted = false;
  if (options.splitRule) load.splitDefaulted = false;
  if (const std::string note = DefaultsRenewedNote(load); !note.empty()) {
    Print(streams.errors, "note: " + note + " (--save)\n");
  }
  for (auto [sel, points] : {std::pair{&job.xSel, &job.xPoints}, {&job.ySel, &job.yPoints}}) {
    if (*sel < 0 || *sel >= kPointListSize) *sel = 0;
    *points = PointCountForIndex(*sel);
  }
  if (options.area) {
    job.xStart = options.area->xStart;
    job.yStart = options.area->yStart;
    job.xEnd = options.area->xEnd;
    job.yEnd = options.area->yEnd;
  }
  if (options.points) {
    job.xPoints = options.points->x;
    job.yPoints = options.points->y;
    job.xSel = job.xPoints / kPointStep - 1;
    job.ySel = job.yPoints / kPointStep - 1;
  }
  if (options.offset) {
    job.xOffset = options.offset->x;
    job.yOffset = options.offset->y;
  }
  if (options.clearance) job.probeClearance = *options.clearance;
  if (options.calibration) job.probeCalibration = *options.calibration;
  if (options.autoRun) job.autoRun = *options.autoRun ? 1 : 0;
  if (options.controller) job.controller = *options.controller;
  if (options.probeDepth) job.probeDepth = *options.probeDepth;
  if (options.probeFeed) job.probeFeed = *options.probeFeed;
  if (options.probeUnits) job.probeUnits = *options.probeUnits;
  if (options.splitRule) job.splitRule = *options.splitRule;
  if (options.modal) job.modalReading = *options.modal ? 1 : 0;
  return job;
}

std::string ExtentLine(const JobState& job) {
  std::string line;
  const std::pair<char, std::pair<double, double>> axes[] = {
      {'X', {job.gcodeMin.x, job.gcodeMax.x}},
      {'Y', {job.gcodeMin.y, job.gcodeMax.y}},
      {'Z', {job.gcodeMin.z, job.gcodeMax.z}},
  };
  for (const auto& [letter, range] : axes) {
    if (!line.empty()) line += ' ';
    line += letter;
    line += ' ';
    AppendFixed(line, range.first, 4);
    line += ' ';
    AppendFixed(line, range.second, 4);
  }
  return line + "\n";
}

// probes: the console log into scan.csv.
bool ImportProbeLog(const CliOptions& options, const JobState& job, CliUi& ui,
                    const CliStreams& streams) {
  GrblLogOptions importOptions;
  importOptions.programUnits = job.probeUnits == static_cast<std::int32_t>(ProbeUnits::kInches)
                                   ? ProbeUnits::kInches
                                   : ProbeUnits::kMillimetres;
  if (options.workOffset) {
    importOptions.workOffset =
        Point3{options.workOffset->x, options.workOffset->y, options.workOffset->z};
  }
  if (!ImportGrblLog(job, ui.PathText(), importOptions, ui)) return false;
  std::string done;
  AppendInteger(done, std::int64_t{job.xPoints} * job.yPoints);
  done += " probe results (";
  done += importOptions.programUnits == ProbeUnits::kInches ? "inch" : "mm";
  done += ") written to " + JoinPath(job.programDir, kScanFileName) + "\n";
  Print(streams.output, done);
  return true;
}

// Runs the command; true when it succeeded.
bool RunCommandLine(const CliOptions& options, JobState& job, CliUi& ui,
                    const CliStreams& streams) {
  if (options.command == Command::kProbes) return ImportProbeLog(options, job, ui, streams);
  SegmentWriter segments;
  const std::string name = Utf8FromPath(PathFromUtf8(ui.PathText()).filename());
  ui.StartWork("Scanning " + name);
  std::error_code error;
  const bool scanned = ScanProgramFile(ui.PathText(), job, ui, segments, &error);
  ui.EndWork();
  if (!scanned) {
    ui.ShowMessage(
        WithReason(messages::kCantOpenInputFile, DescribeFileError(ui.PathText(), error)));
    return false;
  }
  // A program the reading refuses is neither probed for nor compensated.
  if (ui.messageShown()) return false;
  switch (options.command) {
    case Command::kScan:
      Print(streams.output, ExtentLine(job));
      return true;
    case Command::kMap:
      return MapCommand(job, ui) && !ui.messageShown();
    case Command::kProbes:
      return false;  // handled above, without a program to scan
    case Command::kRun: {
      ui.StartWork("Compensating " + name);
      const RunOutcome outcome = RunCommand(job, ui, segments);
      ui.EndWork();
      if (!outcome.succeeded || ui.messageShown()) return false;
      Print(streams.errors, outcome.report);
      return true;
    }
  }
  return false;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const CliStreams& streams) {
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    Print(streams.errors,
          "orvane-cli: " + parsed.error + "\n" + "Try 'orvane-cli --help' for more information.\n");
    return kExitUsage;
  }
  const CliOptions& options = parsed.options;
  if (options.help) {
    Print(streams.output, UsageText());
    return kExitSuccess;
  }
  if (options.version) {
    Print(streams.output, kVersion);
    return kExitSuccess;
  }

  JobState job = MakeJob(options, streams);
  CliUi ui(options, streams, MakeAbsolute(options.file));
  bool succeeded = RunCommandLine(options, job, ui, streams);
  std::error_code error;
  if (options.save && !SaveSettings(job, &error)) {
    Print(streams.errors,
          "orvane-cli: cannot write " + DescribeFileError(SettingsPath(job), error) + "\n");
    succeeded = false;
  }
  return succeeded ? kExitSuccess : kExitFailure;
}

}  // namespace orvane::cli
