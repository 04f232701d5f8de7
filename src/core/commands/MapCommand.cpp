#include "commands/MapCommand.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "commands/BrowseCommand.h"
#include "commands/CutsInArea.h"
#include "commands/OutputPath.h"
#include "commands/StatusText.h"
#include "commands/WorkZeroCheck.h"
#include "gcode/ProgramUnits.h"
#include "job/ProbingSizes.h"
#include "probing/CycleProbeProgram.h"
#include "probing/GrblProbeProgram.h"
#include "probing/LinuxCncProbeProgram.h"
#include "probing/MapRecord.h"
#include "probing/ProbeController.h"
#include "probing/ProbeProgramText.h"
#include "probing/ProbingTime.h"
#include "probing/RecordedMap.h"
#include "probing/SeekTouch.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/UtcTime.h"

namespace orvane {
namespace {

// "Map File Creation Failed." with what refused it on a second line.
CommandOutcome MapFailure(std::string_view reason) {
  return Failed(messages::kMapFileCreationFailed, reason);
}

}  // namespace

std::string CheckG38Settings(const JobSettings& job) {
  const struct {
    const char* name;
    double value;
  } settings[] = {{"Probe Depth", job.probeDepth}, {"Probe Feed", job.probeFeed}};
  for (const auto& setting : settings) {
    if (std::isfinite(setting.value) && setting.value > 0) continue;
    std::string reason = setting.name;
    reason += " must be above 0 (it is ";
    reason += std::isfinite(setting.value) ? FormatFixed(setting.value, kProbeDecimals)
                                           : std::string("not a number");
    reason += ").";
    return reason;
  }
  if (!std::isfinite(ProbeLimitHeight(job))) return "The probe's lowest point is not a number.";
  if (!(std::isfinite(job.rapidRate) && job.rapidRate > 0)) {
    return "Rapid Rate must be above 0 (it is " + FormatFixed(job.rapidRate, kProbeDecimals) +
           "): the machine time of the probing program is told from it.";
  }
  return {};
}

std::string MachineTimeNote(const JobSettings& job, double seconds, LengthUnits units) {
  return "machine time " + ProbingTimeText(seconds) +
         " (distances over feeds, each touch at Z 0; rapids at the rapid rate, " +
         FormatFixed(job.rapidRate, kProbeDecimals) + " " + std::string(UnitsName(units)) +
         "/min; acceleration left out)";
}

std::optional<G38ProbeSetup> MakeG38Setup(const JobSettings& job, const std::string& programPath,
                                          std::string& reason) {
  std::string readError;
  const std::optional<StatedUnits> stated = ReadStatedUnits(programPath, readError);
  if (!stated) {
    reason = "Cannot read the program for its units (G20/G21): " + readError;
    return std::nullopt;
  }
  G38ProbeSetup setup;
  // A program that changes units later is probed in its first ones; Run looks each move's
  // height up in them (the strict reading refuses such a program at the scan).
  if (stated->first) {
    setup.units = stated->first->units;
    setup.unitsReason = "the program's own ";
    setup.unitsReason += UnitsWord(setup.units);
    setup.unitsReason += " on line ";
    AppendInteger(setup.unitsReason, stated->first->line);
    if (stated->conflicting) {
      setup.unitsReason += "; its ";
      setup.unitsReason += UnitsWord(stated->conflicting->units);
      setup.unitsReason += " on line ";
      AppendInteger(setup.unitsReason, stated->conflicting->line);
      setup.unitsReason += " is converted";
    }
  } else if (const std::optional<ProbeUnits> chosen = job.probeUnits.get()) {
    setup.units = *chosen;
    setup.unitsReason = "as chosen: the program states no G20 or G21";
  } else {
    reason = "The program states no G20 or G21, and the units setting (PUNT=";
    AppendInteger(reason, job.probeUnits.stored());
    reason += ") is neither 0 (mm) nor 1 (inch).";
    return std::nullopt;
  }
  return setup;
}

bool CheckProbeArea(const JobSettings& job, const ProgramExtent& extent, CommandUi& ui,
                    std::string* refusal) {
  auto refuse = [refusal](std::string text) {
    if (refusal != nullptr) *refusal = std::move(text);
    return false;
  };
  // Written this way round, a NaN corner counts as unset too.
  const bool unset = !(std::abs(job.xStart) < kUnset) || !(std::abs(job.yStart) < kUnset) ||
                     !(std::abs(job.xEnd) < kUnset) || !(std::abs(job.yEnd) < kUnset);
  if (unset) return refuse("the probe area is not set");
  for (const auto& [axis, start, end] :
       {std::tuple{'X', job.xStart, job.xEnd}, std::tuple{'Y', job.yStart, job.yEnd}}) {
    if (start < end) continue;
    std::string text = "the start ";
    text += axis;
    text += ' ';
    AppendFixed(text, start, kProbeDecimals);
    text += " is not below the end ";
    text += axis;
    text += ' ';
    AppendFixed(text, end, kProbeDecimals);
    return refuse(text);
  }
  // The controller cannot read "inf" or "nan": offsets or an approach height that
  // overflowed (a value such as 1e999 in the settings file) refuse the program.
  if (!std::isfinite(job.xOffset) || !std::isfinite(job.yOffset) ||
      !std::isfinite(job.probeClearance + job.probeCalibration)) {
    return refuse("the probe offset or the approach height is too large for a number");
  }
  if (CutsBeyondProbeArea(job, extent)) {
    std::string beyond = DescribeCutsBeyondArea(job, extent);
    if (!ui.Ask(Question::kMapAnyway, beyond)) {
      return refuse(std::move(beyond) + ", and \"Map anyway?\" was not answered Yes");
    }
  }
  return true;
}

CommandOutcome MapCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, CommandUi& ui,
                          std::chrono::system_clock::time_point now) {
  if (pathText.empty()) return {};
  const JobFiles files(job);
  std::string problem;
  const std::optional<std::string> target = BuildOutputPath(files, pathText, kMapSuffix, &problem);
  if (!target) {
    return Failed(messages::kInputFileNameInvalid, problem);
  }
  const std::optional<ProbeController> controller = job.controller.get();
  if (!controller) {
    return MapFailure(UnknownControllerReason(job.controller.stored()));
  }
  const bool probesWithG38 = *controller != ProbeController::kCycle;
  if (probesWithG38) {
    if (std::string reason = CheckG38Settings(job); !reason.empty()) {
      return MapFailure(reason);
    }
  }
  // The map's units: the probing program's. The probe cycle's program states none; its
  // controller runs it in the units it is in, the program's own when it states them.
  std::string setupProblem;
  std::optional<G38ProbeSetup> setup;
  std::optional<LengthUnits> units;
  if (probesWithG38) {
    setup = MakeG38Setup(job, pathText, setupProblem);
    if (setup) {
      units = setup->units;
      setup->logPath = files.scan;
      setup->repeatPath = files.repeatResults;
    }
  } else {
    std::string readError;
    if (const std::optional<StatedUnits> stated = ReadStatedUnits(pathText, readError);
        stated && stated->first) {
      units = stated->first->units;
    }
  }
  const ProbingSizes sizes = SizesIn(job, units);
  const JobSettings probing = JobWithSizesIn(job, units);
  const ProbeWalk walk(probing);
  // Checked before anything is created, so that a refusal leaves an earlier program of
  // the same name as it was.
  if (!CheckProbeArea(probing, extent, ui, &problem) ||
      !CheckWorkZero(probing, extent, ui, &problem) || !MakeOutputFolder(files, &problem)) {
    return MapFailure(problem);
  }
  std::string program;
  std::optional<double> seconds;
  if (probesWithG38) {
    if (!setup) return MapFailure(setupProblem);
    setup->sizesSaid = sizes.said;
    if (std::string reason = SeekTouchProblem(probing, setup->units, kAssumedZAcceleration,
                                              kAssumedAccelerationFrom);
        !reason.empty()) {
      return MapFailure(reason);
    }
    seconds = EstimateGridProbingSeconds(probing, walk, true);
    if (*controller == ProbeController::kLinuxCnc) {
      for (const std::string& log : {setup->logPath, setup->repeatPath}) {
        if (std::string reason = LogPathProblem(log); !reason.empty()) return MapFailure(reason);
      }
      program = FormatLinuxCncProbeProgram(probing, walk, *setup);
    } else {
      program = FormatGrblProbeProgram(probing, walk, *setup);
    }
  } else {
    program = FormatProbeProgram(probing, walk);
  }
  OutputFile output;
  bool written = false;
  if (output.Open(*target)) {
    output.Write(program);
    written = output.Commit();
  }
  if (!written) return MapFailure(DescribeFileError(*target, output.error()));
  // The map it will get, for Run to read it as it was made.
  const MapRecord record = RecordOfMap(
      probing,
      {units, std::string(ControllerName(*controller)), sizes.said, *target, UtcTimestamp(now),
       *controller == ProbeController::kLinuxCnc ? setup->repeatPath : std::string()});
  std::error_code recordError;
  if (!WriteMapRecord(files.record, record, recordError)) {
    return MapFailure(*target + " was written, but not its record: " +
                      DescribeFileError(files.record, recordError) +
                      ". Run could not tell how the map was made: make the folder writable and "
                      "Map again.");
  }
  CommandOutcome outcome;
  outcome.succeeded = true;
  outcome.writtenFile = *target;
  outcome.status =
      MapStatus(ShownPath(job.programDir, *target), std::int64_t{job.xPoints} * job.yPoints);
  if (!sizes.asSet) {
    outcome.status += "; probing sizes: " + sizes.said;
    outcome.report = "probing sizes: " + sizes.said + "\n";
  }
  if (seconds) {
    const std::string note = MachineTimeNote(probing, *seconds, *units);
    outcome.status += "; " + note;
    outcome.report += note + "\n";
  }
  outcome.written = "probing program written to " + *target;
  if (!job.sizesUnits.get() && units) outcome.changes.sizesUnits = *units;
  return outcome;
}

}  // namespace orvane
