#include "commands/ProbeCommand.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "commands/MapCommand.h"
#include "commands/ProbeFiles.h"
#include "commands/RepeatCheck.h"
#include "commands/StatusText.h"
#include "commands/WorkZeroCheck.h"
#include "gcode/ProgramUnits.h"
#include "job/ProbingSizes.h"
#include "machine/ProbeRunMapRecord.h"
#include "probing/GrblProbeLog.h"
#include "probing/MapRecord.h"
#include "probing/ProbeController.h"
#include "probing/SeekTouch.h"
#include "text/FileSystem.h"
#include "text/LineLog.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

CommandOutcome Refused(std::string_view reason) {
  return Failed(messages::kProbingRefused, reason);
}

// Forwards what the run tells to the operator's observer, and writes each point measured
// to probe-points.csv as it comes. A point that cannot be written stops the run: a point
// not kept would be lost to a resumed run.
class PointKeeper : public ProbeRunObserver {
 public:
  PointKeeper(LineLog& points, ProbeRunObserver* shown) : points_(points), shown_(shown) {}

  bool StopRequested() override {
    return !points_.IsOpen() || points_.error() || (shown_ != nullptr && shown_->StopRequested());
  }
  void StatusRead(const GrblStatusReport& status) override {
    if (shown_ != nullptr) shown_->StatusRead(status);
  }
  void Said(std::string_view text) override {
    if (shown_ != nullptr) shown_->Said(text);
  }
  void PointMeasured(const MeasuredPoint& point) override {
    points_.WriteLine(PointLine(point.point));
    if (shown_ != nullptr) shown_->PointMeasured(point);
  }

 private:
  LineLog& points_;
  ProbeRunObserver* shown_;
};

std::string OffsetText(const ProbeRunRecord& record) {
  return record.workSystem + " with G92 and the tool offset, X" +
         FormatFixed(record.workOffset.x, kShownDecimals) + " Y" +
         FormatFixed(record.workOffset.y, kShownDecimals) + " Z" +
         FormatFixed(record.workOffset.z, kShownDecimals);
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

std::optional<ProbePlan> PlanProbe(const JobSettings& job, const ProgramExtent& extent,
                                   const std::string& pathText, const ProbeRequest& request,
                                   CommandUi& ui, CommandOutcome& refused) {
  refused = {};
  if (pathText.empty()) return std::nullopt;
  const std::optional<ProbeController> controller = job.controller.get();
  if (controller != ProbeController::kGrbl) {
    refused =
        Refused("A live probing run speaks to grbl; the job's controller is " +
                std::string(controller ? ControllerLabel(*controller) : "none") +
                ". A LinuxCNC machine runs its probing program itself and logs the points (Map).");
    return std::nullopt;
  }
  std::string problem;
  if (std::string reason = CheckG38Settings(job); !reason.empty()) {
    refused = Refused(reason);
    return std::nullopt;
  }
  std::optional<G38ProbeSetup> setup = MakeG38Setup(job, pathText, problem);
  if (!setup) {
    refused = Refused(problem);
    return std::nullopt;
  }
  // The probing sizes in the program's units, as Map takes them; the seek and the latch
  // are judged at the machine's own acceleration once grbl has reported it.
  const ProbingSizes sizes = SizesIn(job, setup->units);
  setup->sizesSaid = sizes.said;
  const JobSettings probing = JobWithSizesIn(job, setup->units);
  if (std::string reason = SeekTouchSizesProblem(probing); !reason.empty()) {
    refused = Refused(reason);
    return std::nullopt;
  }
  if (!CheckProbeArea(probing, extent, ui, &problem) ||
      !CheckWorkZero(probing, extent, ui, &problem)) {
    refused = Refused(problem);
    return std::nullopt;
  }
  ProbePlan plan;
  plan.run.job = probing;
  plan.run.walk = std::make_shared<const ProbeWalk>(probing);
  plan.run.setup = std::move(*setup);
  plan.run.steps = request.steps;
  plan.run.port = request.port;
  plan.run.baud = request.baud;
  plan.resume = request.resume;
  plan.files = JobFiles(job);
  if (request.resume) {
    plan.run.measured = ReadStoppedRunPoints(plan.files.probePoints, *plan.run.walk, problem);
    if (!plan.run.measured) {
      refused = Refused("Nothing to resume: " + problem);
      return std::nullopt;
    }
  } else if (const auto earlier =
                 ReadStoppedRunPoints(plan.files.probePoints, *plan.run.walk, problem);
             earlier && !earlier->empty()) {
    std::string note = "The ";
    AppendInteger(note, static_cast<std::int64_t>(earlier->size()));
    note += " points of a stopped run in " + plan.files.probePoints +
            " were dropped: this is a new run.";
    plan.notes.push_back(note);
  }
  return plan;
}

ProbeOutcome CarryOutProbe(const ProbePlan& plan, const ProbingRun& runProbing,
                           ProbeRunObserver* observer) {
  ProbeOutcome result;
  const JobSettings& job = plan.run.job;
  const std::string& pointsPath = plan.files.probePoints;
  const std::string& logPath = plan.files.probeLog;
  std::vector<std::string> notes = plan.notes;
  LineLog transcriptLog;
  LineLog pointsLog;
  const LineLog::Mode mode = plan.resume ? LineLog::Mode::kAppend : LineLog::Mode::kFresh;
  if (!transcriptLog.Open(logPath, mode)) {
    result.outcome = Refused(DescribeFileError(logPath, transcriptLog.error()));
    return result;
  }
  if (!pointsLog.Open(pointsPath, mode)) {
    result.outcome = Refused(DescribeFileError(pointsPath, pointsLog.error()));
    return result;
  }
  TranscriptFile transcript(transcriptLog);
  PointKeeper keeper(pointsLog, observer);
  result.run = runProbing(plan.run, &transcript, &keeper);
  const ProbeRunResult& ran = *result.run;
  CommandOutcome& outcome = result.outcome;
  for (const std::string& note : ran.notes) notes.push_back(note);

  const std::int64_t count = std::int64_t{job.xPoints} * job.yPoints;
  if (ran.end != ProbeRunEnd::kComplete) {
    std::string reason = ran.reason;
    if (pointsLog.error()) {
      reason = "The points measured could not be kept: " +
               DescribeFileError(pointsPath, pointsLog.error()) + ". The run was stopped.";
    }
    outcome = Failed(
        ran.end == ProbeRunEnd::kRefused ? messages::kProbingRefused : messages::kProbingStopped,
        reason);
    if (!ran.stop.empty()) notes.push_back(ran.stop);
    if (!ran.advice.empty()) notes.push_back(ran.advice);
    std::string kept;
    AppendInteger(kept, static_cast<std::int64_t>(ran.points.size()));
    kept += " of ";
    AppendInteger(kept, count);
    kept += " points measured, kept in " + pointsPath + "; scan.csv was not touched.";
    notes.push_back(kept);
  } else {
    const std::string& target = plan.files.scan;
    const std::string& recordPath = plan.files.record;
    // Both files complete before either replaces its earlier one: a record of another
    // map must never stand beside these results.
    OutputFile output;
    OutputFile recordOutput;
    bool written = false;
    if (output.Open(target) && recordOutput.Open(recordPath)) {
      output.Write(FormatScanCsv(ran.points));
      recordOutput.Write(FormatMapRecord(RecordOfProbeRun(plan.run.job, plan.run.setup, ran)));
      written = output.Commit();
    }
    std::string recordProblem;
    if (written && !recordOutput.Commit()) {
      recordProblem = DescribeFileError(recordPath, recordOutput.error());
      std::error_code ignored;
      std::filesystem::remove(PathFromUtf8(recordPath), ignored);
    }
    if (!written) {
      outcome = Failed(messages::kProbingStopped,
                       DescribeFileError(output.error() ? target : recordPath,
                                         output.error() ? output.error() : recordOutput.error()) +
                           ": every point was measured and is kept in " + pointsPath +
                           "; resume to write it.");
    } else if (!recordProblem.empty()) {
      outcome = Failed(messages::kProbingStopped,
                       target + " was written, but not its record: " + recordProblem +
                           ". Run reads it without one, in the program's units; make the folder "
                           "writable and probe again for a map that knows how it was made.");
    } else {
      // Every point is in scan.csv: nothing is left to resume.
      std::error_code ignored;
      std::filesystem::remove(PathFromUtf8(pointsPath), ignored);
      outcome.succeeded = true;
      outcome.writtenFile = target;
      AppendInteger(outcome.status, count);
      outcome.status += " probe results written to " + ShownPath(job.programDir, target) +
                        " (work offset " + OffsetText(ran.record) + ", " +
                        std::string(UnitsName(ran.record.units)) + ").";
      if (ran.repeat && !ran.points.empty()) {
        const std::string repeat =
            RepeatText(ran.points.front().z, ran.repeat->z, ran.record.units);
        notes.push_back(Capitalised(repeat) + ".");
        if (!RepeatsWithinTolerance(ran.points.front().z, ran.repeat->z, ran.record.units)) {
          outcome.warning = Capitalised(repeat) +
                            ": the machine, the probe or the work drifted while the grid was "
                            "probed. Run will ask before it uses this map.";
        }
      }
    }
  }
  for (const std::string& note : notes) outcome.report += note + "\n";
  return result;
}

ProbeOutcome ProbeCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, ByteLink& link, const ProbeRequest& request,
                          CommandUi& ui, ProbeRunObserver* observer) {
  ProbeOutcome result;
  const std::optional<ProbePlan> plan =
      PlanProbe(job, extent, pathText, request, ui, result.outcome);
  if (!plan) return result;
  return CarryOutProbe(
      *plan,
      [&link, &request](const ProbeRunRequest& run, Transcript* transcript,
                        ProbeRunObserver* keeper) {
        return RunGrblProbing(link, run, request.timings, transcript, keeper);
      },
      observer);
}

}  // namespace orvane
