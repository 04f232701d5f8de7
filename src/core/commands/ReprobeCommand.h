// Probing the suspect points again (the G38.2 controllers): the program that probes Run's
// suspect points and two points that passed, and the import of its results, which
// replaces the suspects in scan.csv once the two agree with their earlier results.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"
#include "probing/GrblProbeLog.h"
#include "probing/ProbeController.h"

namespace orvane {

inline constexpr std::string_view kReprobeSuffix = "_REPROBE";

// The smallest difference worth a question in `units`: Run's floor for suspect points,
// and how far a point that passed may move between two probings of it.
double ReprobeNoise(ProbeUnits units);

// Writes NAME_REPROBE.ext for the program that `pathText` names: scan.csv read with the
// job's grid as Run reads it, its suspect points (in the program's units, as Map tells
// them) with the first and the last point of the walk that passed. Succeeds without a
// file, saying so, when no point is suspect. Fails for the probe cycle (its program's
// file name is the controller's own, and it has no log to write the results elsewhere),
// for a scan.csv Run would not read, and as Map fails for G38.2 settings or a write.
CommandOutcome ReprobeMapCommand(const JobSettings& job, const std::string& pathText);

// Imports the re-probe results at `resultsPath` (LinuxCNC: the lines its log wrote;
// grbl: the console log of the run, read with `options`) for scan.csv in the program
// folder, in options.programUnits, the re-probe program's. The results must be those of the program
// ReprobeMapCommand writes for this scan.csv, one a point in its order, and the points that passed
// must agree with their earlier results within ReprobeNoise; then the suspects take their new
// results and the earlier scan.csv is kept as scan.csv.orig. Any refusal leaves both
// files as they were.
// With a record beside scan.csv the map's units are its record's, and what was probed
// again (how many points, the results' file, `now`) joins the record.
CommandOutcome ImportReprobe(
    const JobSettings& job, const std::string& resultsPath, const GrblLogOptions& options,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace orvane
