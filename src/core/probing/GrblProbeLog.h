// Probe results from grbl: grbl answers each G38.2 of the probing program on the
// sender's console with "[PRB:x,y,z:1]" in machine coordinates ("...:0" when the probe
// never touched). A saved console log becomes scan.csv: the PRB lines of the last
// complete run of the program, turned into work coordinates with the work offset that
// "$#" reported before the run (the active work system's, from "$G", with "[G92:...]"
// and "[TLO:...]") or that the operator gives (which the run's status reports, WCO,
// must agree with), and into the program's units ("$13=1" in the log: grbl reported
// inches). A log that shows the offset changing after that "$#" is refused: the heights
// would be measured from another zero.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"

namespace orvane {

struct GrblLogOptions {
  // The probing program's units when neither its record nor the log tells them: those Map
  // tells for the program, or the units chosen.
  ProbeUnits programUnits = ProbeUnits::kMillimetres;
  std::optional<Point3> workOffset;  // the operator's, in the units grbl reports
  // Asked, with the reason, when the log reports no work offset and none was given: the
  // operator's offset, or nullopt to leave the log unread.
  std::function<std::optional<Point3>(std::string_view reason)> askWorkOffset;
  // The probing program's units as the map's record (scan.rec) gives them, if it does.
  std::optional<ProbeUnits> recordUnits = std::nullopt;
  // How the probing program probes, as its record gives it; nullopt: told by the count of
  // results of a run, which differs for each layout (the job's is taken first).
  std::optional<ProbeLayout> layout = std::nullopt;
};

// What the reading of a log that was taken found, for the operator and the map's record.
struct GrblLogFindings {
  // Which run of several, which work system's offset, the units: one note each.
  std::vector<std::string> notes;
  ProbeUnits units = ProbeUnits::kMillimetres;  // of the results: the probing program's
  bool reportsInches = false;                   // grbl reported in inches ($13=1)
  std::string run;                              // "log lines A to B"
  std::string workOffset;                       // the offset taken, and where from
  ProbeLayout layout;                           // how the run probed
  // The first point probed again at the end, in work coordinates and the program's units
  // like the results; nullopt when the program did not.
  std::optional<Point3> repeat;
};

// The probe results of the log in the walk's order, as scan.csv holds them: each point
// where the probing program commanded it (grid point minus probe offset) and the height
// where the probe tripped at its recorded (last) touch; the first point probed again goes
// to the findings, never among the results. nullopt, with the reason in `error`, when the log
// cannot be trusted: no complete run (a probe that did not touch, a result count other than the
// grid's), no work offset, an offset that changed after it was reported, two different
// report units, or a result away from its grid point. The probing program's units are
// its record's, else those of the last G20 or G21 the sender echoed before the run's first
// probe, else the last "$G" report's before the run, else options.programUnits; a record
// and an echo that disagree refuse the log (it answers another program). grbl's report
// units are "$13"'s (millimetres without it). Both are checked by the grid: a result away
// from its grid point refuses the log, saying which units would have put every result on
// its point if others would. `findings`, when given, receives what the operator should
// know of a log that was taken. `walk` is the job's grid.
std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    const ProbeWalk& walk,
                                                    const GrblLogOptions& options,
                                                    std::string& error,
                                                    GrblLogFindings* findings = nullptr);

// The same for a program that probes only `points` of the walk, in their order (a
// program that probes some points again): a complete run has one result each.
std::optional<std::vector<Point3>> ReadGrblProbeLog(std::string_view log, const JobSettings& job,
                                                    const ProbeWalk& walk,
                                                    std::span<const WalkPoint> points,
                                                    const GrblLogOptions& options,
                                                    std::string& error,
                                                    GrblLogFindings* findings = nullptr);

// "X,Y,Z" per line, four decimals.
std::string FormatScanCsv(const std::vector<Point3>& results);

}  // namespace orvane
