#include "commands/JobFiles.h"

#include "preview/SegmentFile.h"
#include "probing/G38ProbeProgram.h"
#include "probing/MapRecord.h"
#include "text/FileSystem.h"

namespace orvane {

JobFiles::JobFiles(const JobSettings& job)
    : folder(job.programDir),
      outputFolder(job.autoRun.get() ? JoinPath(folder, kAutoRunDirName) : folder),
      outputsInSubfolder(job.autoRun.get()),
      scan(JoinPath(folder, kScanFileName)),
      record(JoinPath(folder, kMapRecordFileName)),
      scanKept(JoinPath(folder, kScanKeptFileName)),
      recordKept(JoinPath(folder, kRecordKeptFileName)),
      repeatResults(JoinPath(folder, kRepeatResultsFileName)),
      reprobeResults(JoinPath(folder, kReprobeResultsFileName)),
      probeLog(JoinPath(folder, kProbeLogFileName)),
      probePoints(JoinPath(folder, kProbePointsFileName)),
      originalToolpath(JoinPath(folder, kOriginalSegmentFile)),
      probeToolpath(JoinPath(folder, kProbeSegmentFile)),
      modifiedToolpath(JoinPath(folder, kModifiedSegmentFile)) {}

const std::string& JobFiles::ToolpathFor(ViewMode mode) const {
  const std::string_view name = SegmentFileFor(mode);
  if (name == kProbeSegmentFile) return probeToolpath;
  if (name == kModifiedSegmentFile) return modifiedToolpath;
  return originalToolpath;
}

}  // namespace orvane
