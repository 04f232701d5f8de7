#include "commands/ReprobeCommand.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "commands/CommandUi.h"
#include "commands/MapCommand.h"
#include "commands/OutputPath.h"
#include "commands/ProbeMapReading.h"
#include "commands/StatusText.h"
#include "gcode/ProgramUnits.h"
#include "job/ProbingSizes.h"
#include "probing/GrblProbeLog.h"
#include "probing/LinuxCncProbeProgram.h"
#include "probing/MapRecord.h"
#include "probing/ProbeWalk.h"
#include "probing/RecordedMap.h"
#include "probing/Reprobe.h"
#include "probing/ScanResults.h"
#include "probing/SeekTouch.h"
#include "surface/SuspectPoints.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"
#include "text/UtcTime.h"

namespace orvane {
namespace {

// The probe cycle's program is named by the controller and writes scan.csv itself.
constexpr std::string_view kCycleCannotReprobe =
    "The probe cycle (L83) cannot probe points again: its program's file name is the "
    "controller's own and it writes scan.csv itself, with no log of its own to put the "
    "results elsewhere. Correct the point or probe the whole grid again with Map.";

// scan.csv read as Run reads it, by its record, and its suspect points in `units`; or why
// it could not be read.
struct ProbedScan {
  ProbeMap map;
  SuspectCheck check;
};

std::optional<ProbedScan> ReadSuspects(const JobSettings& job, const JobFiles& files,
                                       const std::string& pathText,
                                       std::optional<ProbeUnits> unitsWithoutRecord,
                                       CommandOutcome& failure) {
  std::optional<ProbeMap> map = ReadProbeMap(job, files, pathText, failure, unitsWithoutRecord);
  if (!map) return std::nullopt;
  if (map->recorded.imported) {
    // Its points were probed by another tool, with its own probe and zero.
    failure = Failed(messages::kCsvFileError,
                     std::string(kMapRecordFileName) + " records a map imported from " +
                         std::string(*map->record->Get(record_keys::kMapFile)) +
                         ", which no probing program of Orvane's measured: its points are not "
                         "probed again one by one. Map again for this job and probe the grid");
    return std::nullopt;
  }
  const ProbeUnits units = map->recordUnits.value_or(unitsWithoutRecord.value_or(map->units));
  SuspectCheck check =
      FindSuspectPoints(map->surface->grid, job.xPoints, job.yPoints, ReprobeNoise(units));
  return ProbedScan{*std::move(map), std::move(check)};
}

std::optional<ProbeController> G38Controller(const JobSettings& job, std::string& reason) {
  const std::optional<ProbeController> controller = job.controller.get();
  if (!controller) {
    reason = UnknownControllerReason(job.controller.stored());
    return std::nullopt;
  }
  if (*controller == ProbeController::kCycle) {
    reason = kCycleCannotReprobe;
    return std::nullopt;
  }
  return controller;
}

std::string PlanInWords(const ReprobePlan& plan) {
  std::string text;
  AppendInteger(text, static_cast<std::int64_t>(plan.points.size() - plan.checks.size()));
  text += " suspect, ";
  AppendInteger(text, static_cast<std::int64_t>(plan.checks.size()));
  text += " that passed, to check Z zero";
  return text;
}

// A whole file, byte for byte; nullopt with the reason when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path, std::string& reason) {
  std::error_code error;
  std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) reason = DescribeFileError(path, error);
  return bytes;
}

// The lines of a results file as scan.csv's are cut (SplitScanText), line ends included,
// and the result lines among them.
struct TextPieces {
  std::vector<std::string> pieces;
  std::vector<std::size_t> resultPieces;  // index into pieces, one a result line
  std::vector<std::int64_t> lineNumbers;  // of each result line
};

std::optional<TextPieces> ReadPieces(const std::string& path, std::string& reason) {
  const std::optional<std::string> bytes = ReadBytes(path, reason);
  if (!bytes) return std::nullopt;
  TextPieces text;
  for (const ScanTextLine& line : SplitScanText(*bytes)) {
    if (line.result) {
      text.resultPieces.push_back(text.pieces.size());
      text.lineNumbers.push_back(line.number);
    }
    text.pieces.emplace_back(line.text);
  }
  return text;
}

// The results of a LinuxCNC re-probe run: the "X,Y,Z" lines its log wrote.
std::optional<std::vector<Point3>> ReadLoggedResults(const std::string& path, std::string& reason) {
  const std::optional<TextPieces> text = ReadPieces(path, reason);
  if (!text) return std::nullopt;
  std::vector<Point3> results;
  for (std::size_t n = 0; n < text->resultPieces.size(); ++n) {
    std::string problem;
    const std::optional<Point3> result =
        ParseProbeResultLine(text->pieces[text->resultPieces[n]], &problem);
    if (!result) {
      reason = path + ": line ";
      AppendInteger(reason, static_cast<std::int64_t>(text->lineNumbers[n]));
      reason += ": " + problem;
      return std::nullopt;
    }
    results.push_back(*result);
  }
  return results;
}

// The results of a grbl re-probe run: its console log, read for the plan's points.
std::optional<std::vector<Point3>> ReadConsoleResults(
    const std::string& path, const JobSettings& job, const ProbeWalk& walk, const ReprobePlan& plan,
    const GrblLogOptions& options, GrblLogFindings& findings, std::string& reason) {
  const std::optional<std::string> log = ReadBytes(path, reason);
  if (!log) return std::nullopt;
  return ReadGrblProbeLog(*log, job, walk, plan.points, options, reason, &findings);
}

// Empty when `results` are one a point of `plan`, in its order; else why they are not
// the results of the re-probe program written for this scan.csv.
std::string CheckAgainstPlan(const ProbeWalk& walk, const ReprobePlan& plan,
                             const std::vector<Point3>& results, ProbeUnits units) {
  bool matches = results.size() == plan.points.size();
  for (std::size_t k = 0; matches && k < results.size(); ++k) {
    matches =
        walk.WithinHalfSpacing(results[k].x, results[k].y, plan.points[k].x, plan.points[k].y);
  }
  if (matches) return {};
  std::string reason = "The file holds ";
  AppendInteger(reason, static_cast<std::int64_t>(results.size()));
  reason += " results, but the program that probes scan.csv's suspect points again (in ";
  reason += UnitsName(units);
  reason += ") probes ";
  AppendInteger(reason, static_cast<std::int64_t>(plan.points.size()));
  reason += " points (" + PlanInWords(plan) +
            ") in another order or at other places: a run stopped early, another job's results, "
            "or other units. Write the re-probe program again, run it to its end and import its "
            "results.";
  return reason;
}

// scan.csv with the merged results: every line as it was but the replaced ones, which
// take their new "X,Y,Z" and keep their line end.
std::string MergedScanText(const TextPieces& scan, const std::vector<Point3>& before,
                           const std::vector<Point3>& after) {
  std::vector<std::string> pieces = scan.pieces;
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (after[k].z == before[k].z) continue;
    std::string& piece = pieces[scan.resultPieces[k]];
    const std::size_t lineEnd = piece.find_last_not_of("\r\n");
    const std::size_t end = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    std::string csv = FormatScanCsv({after[k]});
    csv.pop_back();
    piece = csv + piece.substr(end);
  }
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

bool WriteBytes(const std::string& path, const std::string& bytes, std::string& reason) {
  OutputFile output;
  if (output.Open(path, OutputFile::Mode::kBinary)) {
    output.Write(bytes);
    if (output.Commit()) return true;
  }
  reason = DescribeFileError(path, output.error());
  return false;
}

}  // namespace

double ReprobeNoise(ProbeUnits units) {
  return units == ProbeUnits::kInches ? kSmallestSuspectInches : kSmallestSuspectMillimetres;
}

CommandOutcome ReprobeMapCommand(const JobSettings& job, const std::string& pathText) {
  if (pathText.empty()) return {};
  auto fail = [](std::string_view reason) {
    return Failed(messages::kMapFileCreationFailed, reason);
  };
  const JobFiles files(job);
  std::string problem;
  const std::optional<std::string> target =
      BuildOutputPath(files, pathText, kReprobeSuffix, &problem);
  if (!target) return Failed(messages::kInputFileNameInvalid, problem);
  const std::optional<ProbeController> controller = G38Controller(job, problem);
  if (!controller) return fail(problem);
  if (std::string reason = CheckG38Settings(job); !reason.empty()) return fail(reason);
  std::optional<G38ProbeSetup> setup = MakeG38Setup(job, pathText, problem);
  if (!setup) return fail(problem);
  setup->logPath = files.reprobeResults;
  if (*controller == ProbeController::kLinuxCnc) {
    if (std::string reason = LogPathProblem(setup->logPath); !reason.empty()) return fail(reason);
  }

  CommandOutcome failure;
  const std::optional<ProbedScan> scan = ReadSuspects(job, files, pathText, setup->units, failure);
  if (!scan) return failure;
  // The points are probed again in the map's units, whatever the program's.
  if (scan->map.recordUnits && *scan->map.recordUnits != setup->units) {
    setup->units = *scan->map.recordUnits;
    setup->unitsReason = "the probe map's, as " + std::string(kMapRecordFileName) + " records";
  }
  const ProbingSizes sizes = SizesIn(job, setup->units);
  setup->sizesSaid = sizes.said;
  const JobSettings probing = JobWithSizesIn(job, setup->units);
  if (std::string reason =
          SeekTouchProblem(probing, setup->units, kAssumedZAcceleration, kAssumedAccelerationFrom);
      !reason.empty()) {
    return fail(reason);
  }
  const std::string shown = ShownPath(job.programDir, *target);
  CommandOutcome outcome;
  if (scan->check.suspects.empty()) {
    // Nothing to do is not a failure, but no file may look as if it were written.
    outcome.succeeded = true;
    outcome.status = std::string(kScanFileName) +
                     " has no suspect points: nothing to probe again; " + shown + " not written.";
    return outcome;
  }
  const ReprobePlan plan = PlanReprobe(ProbeWalk(probing), scan->check);
  if (!MakeOutputFolder(files, &problem)) return fail(problem);
  OutputFile output;
  bool written = false;
  if (output.Open(*target)) {
    output.Write(FormatReprobeProgram(probing, *setup, *controller, plan));
    written = output.Commit();
  }
  if (!written) return fail(DescribeFileError(*target, output.error()));
  outcome.succeeded = true;
  outcome.writtenFile = *target;
  outcome.written = "probing program for the suspect points written to " + *target;
  AppendInteger(outcome.status, static_cast<std::int64_t>(plan.points.size()));
  outcome.status += " points to probe again (" + PlanInWords(plan) + ") written to " + shown;
  outcome.status += *controller == ProbeController::kLinuxCnc
                        ? "; LinuxCNC logs them to " + setup->logPath + ", then import that file."
                        : "; stream it, save the console log and import that.";
  return outcome;
}

CommandOutcome ImportReprobe(const JobSettings& job, const std::string& resultsPath,
                             const GrblLogOptions& options,
                             std::chrono::system_clock::time_point now) {
  auto fail = [](std::string_view reason) {
    return Failed(messages::kProbeLogImportFailed, reason);
  };
  std::string reason;
  const std::optional<ProbeController> controller = G38Controller(job, reason);
  if (!controller) return fail(reason);
  CommandOutcome failure;
  const JobFiles files(job);
  const std::optional<ProbedScan> probed =
      ReadSuspects(job, files, {}, options.programUnits, failure);
  if (!probed) return failure;
  // The re-probe program was written in the map's units, as its record gives them.
  const ProbeUnits units = probed->map.recordUnits.value_or(options.programUnits);
  GrblLogOptions withRecord = options;
  withRecord.recordUnits = probed->map.recordUnits;
  const JobSettings& mapJob = probed->map.job;
  const ProbeWalk& walk = *probed->map.walk;
  if (probed->check.suspects.empty()) {
    return fail(std::string(kScanFileName) + " has no suspect points (in " +
                std::string(UnitsName(units)) +
                "): there is nothing to replace. Were these results imported already?");
  }
  const ReprobePlan plan = PlanReprobe(walk, probed->check);

  GrblLogFindings findings;
  const std::optional<std::vector<Point3>> again =
      *controller == ProbeController::kLinuxCnc
          ? ReadLoggedResults(resultsPath, reason)
          : ReadConsoleResults(resultsPath, mapJob, walk, plan, withRecord, findings, reason);
  if (!again) return fail(reason);
  if (std::string mismatch = CheckAgainstPlan(walk, plan, *again, units); !mismatch.empty()) {
    return fail(mismatch);
  }

  const std::string& scanPath = files.scan;
  const std::optional<std::string> original = ReadBytes(scanPath, reason);
  if (!original) return Failed(messages::kCantOpenScanCsv, reason);
  const std::optional<TextPieces> scanText = ReadPieces(scanPath, reason);
  if (!scanText) return Failed(messages::kCantOpenScanCsv, reason);
  std::vector<Point3> scan;
  for (std::size_t index : scanText->resultPieces) {
    // Read by ReadProbeResults just before: every line is a result.
    scan.push_back(ParseProbeResultLine(scanText->pieces[index]).value_or(Point3{}));
  }
  const std::optional<ReprobeMerge> merge =
      MergeReprobe(walk, scan, *again, probed->check, ReprobeNoise(units), reason);
  if (!merge) return fail(reason);

  // The earlier file first: should scan.csv then fail, both hold what was measured.
  const std::string& keptPath = files.scanKept;
  if (!WriteBytes(keptPath, *original, reason) ||
      !WriteBytes(scanPath, MergedScanText(*scanText, scan, merge->results), reason)) {
    return Failed(messages::kFileCreationFailed, reason);
  }
  // The record keeps what was probed again.
  MapRecord record = probed->map.record ? *probed->map.record : RecordOfGrid(mapJob, units);
  RecordReprobe(record, merge->replaced.size(), resultsPath, UtcTimestamp(now));
  std::error_code recordError;
  if (!WriteMapRecord(files.record, record, recordError)) {
    return Failed(messages::kFileCreationFailed, scanPath +
                                                     " was written, but its record could not be: " +
                                                     DescribeFileError(files.record, recordError));
  }

  CommandOutcome outcome;
  outcome.succeeded = true;
  outcome.writtenFile = scanPath;
  outcome.written =
      std::to_string(merge->replaced.size()) + " results probed again written to " + scanPath;
  AppendInteger(outcome.status, static_cast<std::int64_t>(merge->replaced.size()));
  outcome.status += merge->replaced.size() == 1 ? " suspect point" : " suspect points";
  outcome.status +=
      " probed again and replaced in " + scanPath + "; the points that passed lie within ";
  AppendFixed(outcome.status, merge->checkDifference, kShownDecimals);
  outcome.status += " of their earlier results; the earlier file is kept as " + keptPath + ".";
  for (const std::string& note : findings.notes) {
    outcome.status += " " + note;
    outcome.report += note + "\n";
  }

  // A point that stands off again is the surface itself (a screw head, an edge), or
  // another chip: Run will ask again, and the operator should know why before.
  ProbedSurface merged = *probed->map.surface;
  for (std::size_t k = 0; k < merge->results.size(); ++k) {
    const WalkStep step = walk.Step(static_cast<std::int64_t>(k));
    merged.grid.at(step.column, step.row).z = merge->results[k].z - mapJob.probeCalibration;
  }
  const SuspectCheck after =
      FindSuspectPoints(merged.grid, job.xPoints, job.yPoints, ReprobeNoise(units));
  if (!after.suspects.empty()) {
    AppendInteger(outcome.warning, static_cast<std::int64_t>(after.suspects.size()));
    outcome.warning += after.suspects.size() == 1 ? " point is" : " points are";
    outcome.warning += " still suspect with the new results (first: column ";
    AppendInteger(outcome.warning, after.suspects.front().place.column + 1);
    outcome.warning += ", row ";
    AppendInteger(outcome.warning, after.suspects.front().place.row + 1);
    outcome.warning +=
        "): look at the work there. Run will ask about them; probe them again if a chip was "
        "under the probe.";
  }
  return outcome;
}

}  // namespace orvane
