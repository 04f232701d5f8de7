#include "machine/ProbeRunMapRecord.h"

#include <string>

#include "probing/RecordedMap.h"

namespace orvane {

MapRecord RecordOfProbeRun(const JobSettings& job, const G38ProbeSetup& setup,
                           const ProbeRunResult& run) {
  namespace keys = record_keys;
  const ProbeRunRecord& seen = run.record;
  // No probing program file: the program was streamed, and made when the run began.
  MapRecord record = RecordOfMap(job, {seen.units, "grbl", setup.sizesSaid, {}, seen.started, {}});
  record.Set(keys::kPort, seen.port);
  record.Set(keys::kBaud, std::to_string(seen.baud));
  record.Set(keys::kGrblBanner, seen.controller);
  record.Set(keys::kWorkSystem, seen.workSystem);
  record.SetNumbers(keys::kWorkOffset, {seen.workOffset.x, seen.workOffset.y, seen.workOffset.z});
  record.Set(keys::kReportUnits, seen.reportsInches ? "inch" : "mm");
  record.Set(keys::kZeroBy, seen.zeroBy);
  record.Set(keys::kProbeStarted, seen.started);
  record.Set(keys::kProbeFinished, seen.finished);
  if (seen.resumedAt > 0) record.Set(keys::kResumedAt, std::to_string(seen.resumedAt));
  if (run.repeat && !run.points.empty()) RecordRepeat(record, run.points.front(), *run.repeat);
  return record;
}

}  // namespace orvane
