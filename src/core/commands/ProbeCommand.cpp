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

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

std::string OffsetText(const ProbeRunRecord& record) {
  return record.workSystem + " with G92 and the tool offset, X" +
         FormatFixed(record.workOffset.x, kShownDecimals) + " Y" +
         FormatFixed(record.workOffset.y, kShownDecimals) + " Z" +
         FormatFixed(record.workOffset.z, kShownDecimals);
}

}  // namespace

ProbeOutcome ProbeCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, ByteLink& link, const ProbeRequest& request,
                          CommandUi& ui, ProbeRunObserver* observer) {
  ProbeOutcome result;
  if (pathText.empty()) return result;
  const std::optional<ProbeController> controller = job.controller.get();
  if (controller != ProbeController::kGrbl) {
    result.outcome =
        Refused("A live probing run speaks to grbl; the job's controller is " +
                std::string(controller ? ControllerLabel(*controller) : "none") +
                ". A LinuxCNC machine runs its probing program itself and logs the points (Map).");
    return result;
  }
  std::string problem;
  if (std::string reason = CheckG38Settings(job); !reason.empty()) {
    result.outcome = Refused(reason);
    return result;
  }
  std::optional<G38ProbeSetup> setup = MakeG38Setup(job, pathText, problem);
  if (!setup) {
    result.outcome = Refused(problem);
    return result;
  }
  // The probing sizes in the program's units, as Map takes them; the seek and the latch
  // are judged at the machine's own acceleration once grbl has reported it.
  const ProbingSizes sizes = SizesIn(job, setup->units);
  setup->sizesSaid = sizes.said;
  const JobSettings probing = JobWithSizesIn(job, setup->units);
  if (std::string reason = SeekTouchSizesProblem(probing); !reason.empty()) {
    result.outcome = Refused(reason);
    return result;
  }
  if (!CheckProbeArea(probing, extent, ui, &problem) ||
      !CheckWorkZero(probing, extent, ui, &problem)) {
    result.outcome = Refused(problem);
    return result;
  }
  ProbeRunRequest run;
  run.job = probing;
  run.setup = std::move(*setup);
  run.steps = request.steps;
  run.port = request.port;
  run.baud = request.baud;

  const std::string pointsPath = JoinPath(job.programDir, kProbePointsFileName);
  const std::string logPath = JoinPath(job.programDir, kProbeLogFileName);
  std::vector<std::string> notes;
  if (request.resume) {
    run.measured = ReadStoppedRunPoints(pointsPath, probing, problem);
    if (!run.measured) {
      result.outcome = Refused("Nothing to resume: " + problem);
      return result;
    }
  } else if (const auto earlier = ReadStoppedRunPoints(pointsPath, probing, problem);
             earlier && !earlier->empty()) {
    std::string note = "The ";
    AppendInteger(note, static_cast<std::int64_t>(earlier->size()));
    note += " points of a stopped run in " + pointsPath + " were dropped: this is a new run.";
    notes.push_back(note);
  }
  LineLog transcriptLog;
  LineLog pointsLog;
  const LineLog::Mode mode = request.resume ? LineLog::Mode::kAppend : LineLog::Mode::kFresh;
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
  result.run = RunGrblProbing(link, run, request.timings, &transcript, &keeper);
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
    const std::string target = JoinPath(job.programDir, kScanFileName);
    const std::string recordPath = MapRecordPath(job.programDir);
    // Both files complete before either replaces its earlier one: a record of another
    // map must never stand beside these results.
    OutputFile output;
    OutputFile recordOutput;
    bool written = false;
    if (output.Open(target) && recordOutput.Open(recordPath)) {
      output.Write(FormatScanCsv(ran.points));
      recordOutput.Write(FormatMapRecord(RecordOfProbeRun(run.job, run.setup, ran)));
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

}  // namespace orvane
