// What a map's record (probing/MapRecord.h) says of the map, in the job's terms: the keys
// Map writes when it writes the probing program, those the grbl log import and re-probing
// add, and the check of a job against the map it is to read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/LengthUnits.h"
#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/MapRecord.h"

namespace orvane {

// The keys this version reads or writes.
namespace record_keys {
inline constexpr std::string_view kUnits = "units";                     // mm | inch
inline constexpr std::string_view kArea = "area";                       // XS,YS,XE,YE
inline constexpr std::string_view kPoints = "points";                   // NX,NY
inline constexpr std::string_view kProbeOffset = "probe-offset";        // X,Y, in the map's units
inline constexpr std::string_view kCalibration = "calibration";         // taken off every height
inline constexpr std::string_view kClearance = "clearance";             // in the map's units
inline constexpr std::string_view kDepth = "depth";                     // G38.2 only
inline constexpr std::string_view kFeed = "feed";                       // G38.2 only
inline constexpr std::string_view kSizes = "sizes";                     // how they were found
inline constexpr std::string_view kController = "controller";           // cycle | linuxcnc | grbl
inline constexpr std::string_view kRetract = "retract";                 // work | machine (G38.2)
inline constexpr std::string_view kProbingProgram = "probing-program";  // its path
inline constexpr std::string_view kWritten = "written";                 // when Map wrote it (UTC)
// How a G38.2 program probes (a record without them: one touch, no repeat, as before).
inline constexpr std::string_view kTouch = "touch";         // seek-then-touch | single
inline constexpr std::string_view kSeekFeed = "seek-feed";  // in the map's units, per minute
inline constexpr std::string_view kLatch = "latch";         // in the map's units
inline constexpr std::string_view kRepeat = "repeat";       // first-point: probed again last
inline constexpr std::string_view kRepeatResults = "repeat-results";  // LinuxCNC's log of it
// The first point's touch and the touch of it again, "X,Y,Z" as scan.csv holds points.
inline constexpr std::string_view kFirstTouch = "first-touch";
inline constexpr std::string_view kRepeatTouch = "repeat-touch";
// The grbl log import.
inline constexpr std::string_view kGrblLog = "grbl-log";          // the log's path
inline constexpr std::string_view kGrblRun = "grbl-run";          // the log lines of the run taken
inline constexpr std::string_view kWorkOffset = "work-offset";    // as grbl applied it
inline constexpr std::string_view kReportUnits = "report-units";  // grbl's ($13): mm | inch
inline constexpr std::string_view kImported = "imported";         // when (UTC)
// A map imported from another tool's file: its heights are the surface already, read
// with no probe offset and no calibration (those keys say 0), and no probing program of
// Orvane's answers it.
inline constexpr std::string_view kMapFile = "map-file";      // the file's path
inline constexpr std::string_view kMapFormat = "map-format";  // its format, as --format names it
inline constexpr std::string_view kUnitsFrom = "units-from";  // file | operator
inline constexpr std::string_view kHeightsFrom = "heights-from";  // work-zero | first-probe
inline constexpr std::string_view kFirstProbe = "first-probe";    // X,Y where it touched (Candle)
// A live run with grbl (its port marks the map as probed live: no probing program file).
inline constexpr std::string_view kPort = "port";                     // "/dev/ttyUSB0"
inline constexpr std::string_view kBaud = "baud";                     // 115200
inline constexpr std::string_view kGrblBanner = "grbl-banner";        // "Grbl 1.1h ['$' ..."
inline constexpr std::string_view kWorkSystem = "work-system";        // G54 .. G59
inline constexpr std::string_view kZeroBy = "zero-by";                // how the zero was known
inline constexpr std::string_view kProbeStarted = "probe-started";    // the first probe (UTC)
inline constexpr std::string_view kProbeFinished = "probe-finished";  // the last point (UTC)
inline constexpr std::string_view kResumedAt = "resumed-at";          // the point resumed at
// Probing suspect points again.
inline constexpr std::string_view kReprobed = "reprobed";               // when (UTC)
inline constexpr std::string_view kReprobedPoints = "reprobed-points";  // how many replaced
inline constexpr std::string_view kReprobeResults = "reprobe-results";  // their file
}  // namespace record_keys

// A record's keys that Run reads, each nullopt (or empty) when the record has none.
struct RecordedMap {
  std::optional<LengthUnits> units;
  std::optional<std::array<double, 4>> area;  // xStart, yStart, xEnd, yEnd
  std::optional<std::array<int, 2>> points;   // along X, along Y
  std::optional<std::array<double, 2>> probeOffset;
  std::optional<double> calibration;
  std::string probingProgram;
  // Imported from another tool's map file (map-file): read with no probe offset and no
  // calibration, whatever the job's, and answering no probing program.
  bool imported = false;
  // How the program probed: nullopt for a record that does not name a G38.2 controller
  // (the probe cycle's, or one made for results imported without a record).
  std::optional<ProbeLayout> layout;
  bool probedLive = false;  // by a live run: there is no probing program file
  // The first point and the same point probed again at the end, when the record has them
  // (the grbl import, the live run); LinuxCNC logs the second to `repeatResults`.
  std::optional<Point3> firstTouch;
  std::optional<Point3> repeatTouch;
  std::string repeatResults;
};

// nullopt, with the key and what is wrong with its value in `error`, when a key that Run
// reads does not read as its kind.
std::optional<RecordedMap> ReadRecordedMap(const MapRecord& record, std::string& error);

// How Map made the probing program, besides the job it wrote it for.
struct MapMaking {
  std::optional<LengthUnits> units;  // nullopt: the program states none (the probe cycle)
  std::string controller;            // its command-line name
  std::string sizesSaid;             // ProbingSizes::said
  std::string probingProgram;        // the path written; empty for a live run
  std::string written;               // when (UtcTimestamp)
  std::string repeatResults;         // LinuxCNC: where it logs the first point again
};

// The record of the map the probing program for `job` (its sizes in the map's units) will
// get: a new record, no key of an earlier map's kept.
MapRecord RecordOfMap(const JobSettings& job, const MapMaking& making);

// A record of the grid and offsets of `job`, in `units` (none: not known): for results
// that came without a record (a log imported for a map Map wrote before records were
// kept), the grid they were matched against.
MapRecord RecordOfGrid(const JobSettings& job, std::optional<LengthUnits> units);

// What the grbl log import saw.
struct GrblImportSeen {
  std::string log;                                // its path
  std::string run;                                // "log lines A to B"
  std::string workOffset;                         // as the log reported it, or as given
  LengthUnits units = LengthUnits::kMillimetres;  // of the results written
  bool reportsInches = false;                     // grbl's $13
  std::string time;                               // UtcTimestamp
};
void RecordGrblImport(MapRecord& record, const GrblImportSeen& seen);

// What a map imported from another tool's file is (commands/MapImport.h).
struct MapImportSeen {
  std::string file;                                 // its path
  std::string format;                               // its format's name, as --format takes it
  bool unitsGiven = false;                          // by the operator; else as the file states
  std::optional<std::array<double, 2>> firstProbe;  // heights relative to it (Candle)
  std::string time;                                 // UtcTimestamp
};
// The record of the map `job` now has (its grid, the probe offset and calibration 0) in
// `units`, imported as `seen` says: a new record, no key of an earlier map's kept.
MapRecord RecordOfImport(const JobSettings& job, LengthUnits units, const MapImportSeen& seen);

void RecordReprobe(MapRecord& record, std::size_t replaced, std::string_view resultsPath,
                   std::string_view time);

// The first point's touch and its touch again at the end of the program; ForgetRepeat
// takes them out, for results of a program that did not repeat its first point.
void RecordRepeat(MapRecord& record, const Point3& first, const Point3& again);
void ForgetRepeat(MapRecord& record);

// How the job differs from the map it is to read, one difference a line with both values
// ("the probe area: X 0.0000 to 40.0000, Y ... in scan.rec, X ... in the job"); empty when
// they agree to the four decimals both are written with. `job` has its probe offsets in
// the map's units (job/ProbingSizes.h).
std::vector<std::string> JobDifferences(const RecordedMap& map, const JobSettings& job);

// The refusal for `differences`: they, and what to do.
std::string DisagreementText(const std::vector<std::string>& differences);

std::string_view UnitsKeyValue(LengthUnits units);  // "mm" or "inch"

}  // namespace orvane
