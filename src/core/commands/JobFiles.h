// The files of a job's program folder, each path joined once from the job's settings and
// handed to whatever reads or writes it: scan.csv and its record, the copies an import
// keeps, the logs of the G38.2 programs and of a live run, the preview's toolpath files,
// and the folder Map and Run write their programs into (commands/OutputPath.h names them).
// SETTINGS.SAV itself is job/Settings.h's: it is read before the rest is known.
#pragma once

#include <string>
#include <string_view>

#include "job/JobSettings.h"
#include "preview/ViewState.h"

namespace orvane {

// Files an import or a live run keeps beside scan.csv.
inline constexpr std::string_view kScanKeptFileName = "scan.csv.orig";    // the earlier scan.csv
inline constexpr std::string_view kRecordKeptFileName = "scan.rec.orig";  // and its record
// Where LinuxCNC logs the suspect points probed again.
inline constexpr std::string_view kReprobeResultsFileName = "scan-reprobe.csv";
inline constexpr std::string_view kProbeLogFileName = "probe-log.txt";  // a live run's console
inline constexpr std::string_view kProbePointsFileName = "probe-points.csv";  // and its points

struct JobFiles {
  JobFiles() = default;  // no folder: every path empty
  // The job's program folder, and its outputs' folder.
  explicit JobFiles(const JobSettings& job);

  // The toolpath file `mode` shows.
  const std::string& ToolpathFor(ViewMode mode) const;

  std::string folder;        // the program folder
  std::string outputFolder;  // where Map and Run write: AutoRun/ with the switch on, else folder
  bool outputsInSubfolder = false;  // outputFolder is AutoRun/, made when missing
  std::string scan;                 // scan.csv, the probe results
  std::string record;               // scan.rec, how the map was made
  std::string scanKept;             // scan.csv.orig
  std::string recordKept;           // scan.rec.orig
  std::string repeatResults;        // scan-repeat.csv: LinuxCNC's log of the first point again
  std::string reprobeResults;       // scan-reprobe.csv
  std::string probeLog;             // probe-log.txt
  std::string probePoints;          // probe-points.csv
  std::string originalToolpath;     // DRAWOG.TMP, Browse's
  std::string probeToolpath;        // DRAWMD.TMP, the probe points Run read
  std::string modifiedToolpath;     // DRAWNG.TMP, Run's
};

}  // namespace orvane
