// The probe map as Run and the commands that look at it read it: scan.csv read for the
// job (probing/ScanResults.h), by the record Map wrote beside it (scan.rec). The record
// gives the map's units, and the job must still be the one the map was made for: the
// same grid, area, probe offset and calibration. A scan.csv without a record (probed
// with another program, or before records were kept) is read as it always was, in the
// units of the program to be run, and the operator is told. A map imported from another
// tool's file is read with no probe offset and no calibration, as its record says.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/CommandOutcome.h"
#include "commands/JobFiles.h"
#include "gcode/ProgramUnits.h"
#include "geom/LengthUnits.h"
#include "job/JobSettings.h"
#include "probing/MapRecord.h"
#include "probing/ProbeWalk.h"
#include "probing/RecordedMap.h"
#include "surface/ProbedSurface.h"

namespace orvane {

struct ProbeMap {
  std::shared_ptr<ProbedSurface> surface;
  std::optional<MapRecord> record;  // nullopt: there is no scan.rec
  RecordedMap recorded;             // what the record says (nothing without one)
  // The map's units: the record's; nullopt without them (then the program's are taken).
  std::optional<LengthUnits> recordUnits;
  // The units its heights are in, for the checks that have a floor in them: the record's,
  // else those the program states first, else millimetres.
  LengthUnits units = LengthUnits::kMillimetres;
  // The job the map is read with: the probe offsets in the map's units (none, and no
  // calibration, for an imported map).
  JobSettings job;
  // Its grid as the probing program walked it, worked out once from `job`.
  std::shared_ptr<const ProbeWalk> walk;
  JobFiles files;  // the files of the job's folder: scan.csv and its record among them
  // The probing program the results answer: the record's, else (but for a map probed
  // live) the one Map writes for the program.
  std::string probingProgram;
  // The units the program to be run states (gcode/ProgramUnits.h); nullopt when it was
  // not read (no path given, or unreadable).
  std::optional<StatedUnits> programUnits;
  // What the operator is told of the record: that there was none; empty with one.
  std::string recordNote;
};

// The record beside scan.csv and what follows from it for `job`, whose folder holds
// `files`, and the program `pathText` names (empty: none), without the surface; nullopt,
// with the failed outcome in `failure` ("CSV File Error." and why), when the record is
// there but damaged, of a later version, or of another job. Without the record's units the
// map is taken to be in `unitsWithoutRecord`, or when not given in those the program
// states first.
std::optional<ProbeMap> ReadMapRecordFor(
    const JobSettings& job, const JobFiles& files, const std::string& pathText,
    CommandOutcome& failure, std::optional<LengthUnits> unitsWithoutRecord = std::nullopt);

// scan.csv read for `job` and the program `pathText` names; nullopt, with the failed
// outcome in `failure`, when scan.csv cannot be read for it (ReadProbeResults) or its
// record refuses the job (ReadMapRecordFor).
std::optional<ProbeMap> ReadProbeMap(const JobSettings& job, const JobFiles& files,
                                     const std::string& pathText, CommandOutcome& failure,
                                     std::optional<LengthUnits> unitsWithoutRecord = std::nullopt);

// "probe map in mm, program in inch: converted", for the report; empty without the map's
// units.
std::string UnitsNote(const ProbeMap& map);

// True when some move of the program is in other units than the map's: its record gives
// units, and the program states others, or both.
bool ConvertsUnits(const ProbeMap& map);

}  // namespace orvane
