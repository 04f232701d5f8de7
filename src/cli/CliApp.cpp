#include "CliApp.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "CliOptions.h"
#include "CliProbe.h"
#include "TerminalProgress.h"
#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "commands/ImportProbeLog.h"
#include "commands/JobAssembly.h"
#include "commands/MapCommand.h"
#include "commands/MapExport.h"
#include "commands/MapImport.h"
#include "commands/ReprobeCommand.h"
#include "commands/RunCommand.h"
#include "commands/SurfaceCommand.h"
#include "job/JobChanges.h"
#include "job/JobInput.h"
#include "job/JobSettings.h"
#include "job/Settings.h"
#include "preview/SegmentFile.h"
#include "probing/ProbeController.h"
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

// The line that ends a command's output, naming the file it wrote, after everything it
// said on standard error (which Windows buffers when it goes to a file).
void PrintWritten(const CommandOutcome& outcome, const CliStreams& streams) {
  std::fflush(streams.errors);
  Print(streams.output, outcome.written + "\n");
}

class CliUi : public CommandUi {
 public:
  CliUi(const CliOptions& options, const CliStreams& streams)
      : options_(options),
        streams_(streams),
        progress_(streams.errors, streams.progressShowsAfter) {}

  bool Ask(Question question, std::string_view detail) override {
    if (question == Question::kModalReading) return NoteModalReading(detail);
    if (question == Question::kScanDoubts) return AcceptScanDoubts();
    const bool adopt = question == Question::kAdoptExtent;
    if (adopt ? options_.adopt : options_.yes) return true;
    // Taking the extent as the area is offered where the area is chosen: not after an
    // area given on the command line, nor at run, whose area is the one probed.
    if (adopt && (options_.area || options_.command == Command::kRun)) return false;
    progress_.Clear();
    if (!streams_.interactive) {
      // Answered No without asking; a command that stops for it says why.
      Print(streams_.errors, "note: \"" + std::string(QuestionText(question)) +
                                 "\" not asked (standard input is not a terminal): give " +
                                 (adopt ? "--adopt" : "--yes") + " to answer Yes\n");
      return false;
    }
    std::string prompt(QuestionText(question));
    if (!detail.empty()) prompt += "\n" + std::string(detail);
    Print(streams_.errors, prompt + " [y/N] ");
    std::fflush(streams_.errors);
    char answer[64] = {};
    if (std::fgets(answer, sizeof answer, streams_.input) == nullptr) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
  }

  bool Progress(const ReadProgress& progress) override {
    if (streams_.progress && !options_.quiet) progress_.Report(progress);
    return true;
  }
  // Names the work that the progress line then follows.
  void StartWork(std::string activity) { progress_.Start(std::move(activity)); }
  // Rewrites the progress line with `line`.
  void ShowProgressLine(const std::string& line) {
    if (streams_.progress && !options_.quiet) progress_.ShowLine(line);
  }
  void EndWork() { progress_.Clear(); }

 private:
  // The modal reading's offer, answered by an option: "... Read it as modal G-code with
  // --modal."
  bool NoteModalReading(std::string_view detail) {
    progress_.Clear();
    std::string note = QuestionShown(Question::kModalReading, detail);
    note.back() = ' ';
    Print(streams_.errors, "note: " + note + "with --modal.\n");
    return false;
  }

  // Run's doubts about scan.csv: never asked, and not answered by --yes; the failure
  // names the findings.
  bool AcceptScanDoubts() {
    if (options_.acceptScan) return true;
    progress_.Clear();
    Print(streams_.errors, "note: --accept-scan runs with these probe results.\n");
    return false;
  }

  const CliOptions& options_;
  const CliStreams& streams_;
  TerminalProgress progress_;
};

// What went wrong, on standard error: a refusal names the program, a failure is its
// message and reason, a warning says so. True when the command succeeded.
bool ShowOutcome(const CommandOutcome& outcome, const CliStreams& streams) {
  if (outcome.refusal) Print(streams.errors, "orvane-cli: " + RefusalText(*outcome.refusal) + "\n");
  if (!outcome.failure.empty()) Print(streams.errors, outcome.failure + "\n");
  if (!outcome.warning.empty()) Print(streams.errors, "warning: " + outcome.warning + "\n");
  return outcome.succeeded;
}

// Each line of `report` as a note on standard error.
void PrintNotes(std::string_view report, const CliStreams& streams) {
  while (!report.empty()) {
    const std::size_t end = report.find('\n');
    Print(streams.errors, "note: " + std::string(report.substr(0, end)) + "\n");
    report.remove_prefix(end == std::string_view::npos ? report.size() : end + 1);
  }
}

std::string CurrentDirectory() {
  std::error_code error;
  std::string dir = Utf8FromPath(std::filesystem::current_path(error));
  return error ? std::string() : dir;
}

std::string MakeAbsolute(const std::string& path) {
  if (IsAbsolutePath(path)) return path;
  return JoinPath(CurrentDirectory(), path);
}

// What the options give for the job.
JobInput InputOf(const CliOptions& options) {
  JobInput input;
  if (options.area) {
    input.xStart = options.area->xStart;
    input.yStart = options.area->yStart;
    input.xEnd = options.area->xEnd;
    input.yEnd = options.area->yEnd;
  }
  if (options.points) {
    input.xPoints = options.points->x;
    input.yPoints = options.points->y;
  }
  if (options.offset) {
    input.xOffset = options.offset->x;
    input.yOffset = options.offset->y;
  }
  input.probeClearance = options.clearance;
  input.probeCalibration = options.calibration;
  input.autoRun = options.autoRun;
  if (options.controller) input.controller = ControllerSetting(*options.controller);
  // probe speaks to grbl: its program, and its calibration, are grbl's.
  if (options.command == Command::kProbe && !options.controller) {
    input.controller = ControllerSetting(ProbeController::kGrbl);
  }
  input.probeDepth = options.probeDepth;
  input.probeFeed = options.probeFeed;
  input.seekFeed = options.seekFeed;
  input.latchDistance = options.latch;
  input.singleTouch = options.singleTouch;
  input.rapidRate = options.rapidRate;
  // maps import takes --units for the map's own units, not the probing programs'.
  if (options.probeUnits && options.command != Command::kMapsImport) {
    input.probeUnits = UnitsSetting(*options.probeUnits);
  }
  input.machineRetract = options.machineRetract;
  if (options.splitRule) input.splitRule = SplitRuleSetting(*options.splitRule);
  if (options.modal) input.reading = *options.modal ? Reading::kModal : Reading::kStrict;
  return input;
}

// The job values: start values, SETTINGS.SAV, then the options.
JobSettings MakeJob(const CliOptions& options, const CliStreams& streams) {
  // Whole: the folder is named in the probing programs (LinuxCNC's log, which it would
  // open in its own folder if relative) and in the map's record.
  LoadedJob loaded = LoadJob(options.dir ? MakeAbsolute(*options.dir) : CurrentDirectory());
  SettingsLoad& load = loaded.load;
  // A choice given on the command line replaces what the file held anyway.
  if (options.modal) load.readingDefaulted = false;
  if (options.splitRule) load.splitDefaulted = false;
  if (const std::string note = DefaultsRenewedNote(load); !note.empty()) {
    // Map saves by default; elsewhere the option that saves is named.
    const bool saves = options.save.value_or(options.command == Command::kMap);
    Print(streams.errors, "note: " + note + (saves ? "\n" : " (--save)\n"));
  }
  // Counts given with --points replace the file's, whichever it held.
  if (!options.points && !load.pointCountsNote.empty()) {
    Print(streams.errors, "note: " + load.pointCountsNote + "\n");
  }
  JobSettings job = std::move(loaded.job);
  TakeInput(job, InputOf(options));
  // The probe cycle's start calibration under a G38.2 controller drops every height by
  // one unit: it takes the value that fits, unless the operator gave one.
  if (!options.calibration) {
    if (const std::optional<CalibrationFit> fit = FitCalibration(job)) {
      TakeChanges(job, fit->changes);
      Print(streams.errors, "note: " + fit->note + " Give --calibration to use another value.\n");
    }
  }
  return job;
}

std::string ExtentLine(const ProgramExtent& extent) {
  std::string line;
  const std::pair<char, std::pair<double, double>> axes[] = {
      {'X', {extent.min.x, extent.max.x}},
      {'Y', {extent.min.y, extent.max.y}},
      {'Z', {extent.min.z, extent.max.z}},
  };
  for (const auto& [letter, range] : axes) {
    if (!line.empty()) line += ' ';
    line += letter;
    line += ' ';
    AppendFixed(line, range.first, kShownDecimals);
    line += ' ';
    AppendFixed(line, range.second, kShownDecimals);
  }
  return line + "\n";
}

// How probes reads results: in the units setting, with --work-offset when given.
GrblLogOptions ImportOptions(const CliOptions& options, const JobSettings& job) {
  GrblLogOptions importOptions;
  importOptions.programUnits =
      job.probeUnits.get() == ProbeUnits::kInches ? ProbeUnits::kInches : ProbeUnits::kMillimetres;
  if (options.workOffset) {
    importOptions.workOffset =
        Point3{options.workOffset->x, options.workOffset->y, options.workOffset->z};
  }
  return importOptions;
}

// probes: the console log into scan.csv.
bool ImportProbeLog(const CliOptions& options, const JobSettings& job, const std::string& logPath,
                    const CliStreams& streams) {
  const GrblLogOptions importOptions = ImportOptions(options, job);
  const CommandOutcome outcome = ImportGrblLog(job, logPath, importOptions);
  if (!ShowOutcome(outcome, streams)) return false;
  // What was written, in the units the results are in.
  PrintWritten(outcome, streams);
  PrintNotes(outcome.report, streams);
  return true;
}

// maps import and maps export: what was read or written on standard error, the file
// written last. An imported map's grid becomes the job's, saved as map saves its job.
bool ImportOrExportMap(const CliOptions& options, JobSettings& job, const std::string& path,
                       const CliStreams& streams) {
  CommandOutcome outcome;
  if (options.command == Command::kMapsImport) {
    outcome = ImportMapFile(job, path, {options.mapFormat, options.probeUnits, {}});
    TakeChanges(job, outcome.changes);
  } else {
    outcome = ExportMapCommand(job, *options.mapFormat, path);
  }
  if (!ShowOutcome(outcome, streams)) return false;
  PrintNotes(outcome.report, streams);
  PrintWritten(outcome, streams);
  return true;
}

// map --reprobe and probes --reprobe: the status line on standard output, what went
// wrong on standard error.
bool Reprobe(const CliOptions& options, const JobSettings& job, const std::string& path,
             const CliStreams& streams) {
  const CommandOutcome outcome = options.command == Command::kMap
                                     ? ReprobeMapCommand(job, path)
                                     : ImportReprobe(job, path, ImportOptions(options, job));
  if (!ShowOutcome(outcome, streams)) return false;
  Print(streams.output, outcome.status + "\n");
  return true;
}

// surface: the figures on standard output, the picture where --svg says; the program,
// when given, scanned first as for run.
bool ShowSurface(const CliOptions& options, JobSettings& job, const std::string& path, CliUi& ui,
                 SegmentWriter& segments, const CliStreams& streams) {
  std::optional<ProgramScan> scan;
  if (!path.empty()) {
    ui.StartWork("Scanning " + Utf8FromPath(PathFromUtf8(path).filename()));
    scan = ScanProgramFile(path, job, ui, segments);
    ui.EndWork();
    TakeChanges(job, scan->outcome.changes);
    if (!ShowOutcome(scan->outcome, streams)) return false;
  }
  const std::string svg = options.svg ? MakeAbsolute(*options.svg) : std::string();
  const CommandOutcome outcome = SurfaceCommand(job, scan ? &*scan : nullptr, svg);
  if (!ShowOutcome(outcome, streams)) return false;
  Print(streams.output, outcome.report);
  return true;
}

// Runs the command on `path`; true when it succeeded.
bool RunCommandLine(const CliOptions& options, JobSettings& job, const std::string& path,
                    const CliStreams& streams) {
  if (options.reprobe) return Reprobe(options, job, path, streams);
  if (options.command == Command::kProbes) return ImportProbeLog(options, job, path, streams);
  if (options.command == Command::kMapsImport || options.command == Command::kMapsExport) {
    return ImportOrExportMap(options, job, path, streams);
  }
  CliUi ui(options, streams);
  SegmentWriter segments;
  if (options.command == Command::kSurface) {
    return ShowSurface(options, job, path, ui, segments, streams);
  }
  const std::string name = Utf8FromPath(PathFromUtf8(path).filename());
  ui.StartWork("Scanning " + name);
  const ProgramScan scan = ScanProgramFile(path, job, ui, segments);
  ui.EndWork();
  TakeChanges(job, scan.outcome.changes);
  // A program the reading refuses is neither probed for nor compensated.
  if (!ShowOutcome(scan.outcome, streams)) return false;
  if (options.command == Command::kScan) {
    Print(streams.output, ExtentLine(scan.extent));
    return true;
  }
  if (options.command == Command::kMap) {
    const CommandOutcome outcome = MapCommand(job, scan.extent, path, ui);
    if (!ShowOutcome(outcome, streams)) return false;
    TakeChanges(job, outcome.changes);
    PrintNotes(outcome.report, streams);
    PrintWritten(outcome, streams);
    return true;
  }
  if (options.command == Command::kProbe) {
    ui.StartWork("Probing");
    const ProgressLine progress{[&ui](const std::string& line) { ui.ShowProgressLine(line); },
                                [&ui] { ui.EndWork(); }};
    return ProbeWithGrbl(options, job, scan.extent, path, ui, progress, streams);
  }
  ui.StartWork("Compensating " + name);
  std::optional<ZeroPlace> zeroAt;
  if (options.zeroAt) zeroAt = ZeroPlace{options.zeroAt->x, options.zeroAt->y};
  const CommandOutcome outcome = RunCommand(job, scan.extent, path, ui, segments, zeroAt);
  ui.EndWork();
  if (!ShowOutcome(outcome, streams)) return false;
  Print(streams.errors, outcome.report);
  PrintWritten(outcome, streams);
  return true;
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

  if (options.command == Command::kPorts) {
    return ListPorts(streams) ? kExitSuccess : kExitFailure;
  }
  JobSettings job = MakeJob(options, streams);
  const std::string path = options.file.empty() ? std::string() : MakeAbsolute(options.file);
  bool succeeded = RunCommandLine(options, job, path, streams);
  std::error_code error;
  if (SavesSettings(options, succeeded) && !SaveSettings(job, &error)) {
    Print(streams.errors,
          "orvane-cli: cannot write " + DescribeFileError(SettingsPath(job), error) + "\n");
    succeeded = false;
  }
  return succeeded ? kExitSuccess : kExitFailure;
}

}  // namespace orvane::cli
