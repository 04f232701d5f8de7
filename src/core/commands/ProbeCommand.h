// Probe: the job's grid probed with grbl over a link, the results into scan.csv. The
// checks are Map's (the area, the G38.2 settings, the units, the work-zero question); the
// program streamed is the one Map writes for grbl. The run's console goes to
// probe-log.txt in the program folder (the grbl log import reads it) and each point, as
// it is measured, to probe-points.csv; scan.csv is written, in one piece, only once every
// point is in. A run that stopped leaves scan.csv as it was and its points in
// probe-points.csv, from which a resumed run goes on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "commands/JobFiles.h"
#include "job/JobSettings.h"
#include "link/ByteLink.h"
#include "link/SerialPort.h"
#include "machine/GrblProbeRun.h"
#include "machine/GrblSession.h"
#include "machine/MachineStart.h"

namespace orvane {

struct ProbeRequest {
  ZeroSteps steps;
  bool resume = false;  // go on from the points of a stopped run
  std::string port;     // as the operator named it, for the record
  int baud = kDefaultBaud;
  GrblTimings timings;
};

struct ProbeOutcome {
  CommandOutcome outcome;
  // The run, once it began: its points, its record (for what scan.csv's record keeps),
  // what stopped it. nullopt when a check refused before the link was used.
  std::optional<ProbeRunResult> run;
};

// What the Probe command checked before the link is used, for the run to go by.
struct ProbePlan {
  ProbeRunRequest run;  // the job with it
  bool resume = false;
  JobFiles files;                  // probe-points.csv, probe-log.txt, scan.csv and its record
  std::vector<std::string> notes;  // findings before the run (a stopped run's points dropped)
};

// The Probe command's checks, which may ask the operator (`ui`): the controller, the
// G38.2 settings, the area, the work-zero question, the units, a stopped run's points
// when resuming. nullopt when they refuse, with the outcome in `refused` (empty for an
// empty path text, which stops without a word).
std::optional<ProbePlan> PlanProbe(const JobSettings& job, const ProgramExtent& extent,
                                   const std::string& pathText, const ProbeRequest& request,
                                   CommandUi& ui, CommandOutcome& refused);

// Runs the probing, as `runProbing` does it, writing its console (`transcript`) and points.
using ProbingRun = std::function<ProbeRunResult(
    const ProbeRunRequest& request, Transcript* transcript, ProbeRunObserver* observer)>;

// The run of `plan`, with its files: the console to probe-log.txt, each point to
// probe-points.csv as it comes, and scan.csv once every point is in. Asks nothing, so
// that it may run on a thread of its own.
ProbeOutcome CarryOutProbe(const ProbePlan& plan, const ProbingRun& runProbing,
                           ProbeRunObserver* observer);

// The Probe command for the G-code program that `pathText` names, whose scan found
// `extent`, over `link` (opened by the caller): PlanProbe, then CarryOutProbe. Succeeds with
// scan.csv written; a refused or stopped run fails with "Probing Refused." or "Probing Stopped."
// and the reason on the line below, the report holding the steps taken, what the stop read back and
// what to do next. `observer` hears of the run and may cancel it.
ProbeOutcome ProbeCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, ByteLink& link, const ProbeRequest& request,
                          CommandUi& ui, ProbeRunObserver* observer);

}  // namespace orvane
