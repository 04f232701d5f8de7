#include "commands/ImportProbeLog.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandUi.h"
#include "commands/ProbeMapReading.h"
#include "job/ProbingSizes.h"
#include "probing/RecordedMap.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"
#include "text/UtcTime.h"

namespace orvane {

CommandOutcome ImportGrblLog(const JobSettings& job, const std::string& logPath,
                             const GrblLogOptions& options,
                             std::chrono::system_clock::time_point now) {
  auto fail = [](const std::string& reason) {
    return Failed(messages::kProbeLogImportFailed, reason);
  };
  errno = 0;
  std::optional<TextLineReader> reader = TextLineReader::Open(logPath);
  if (!reader) {
    return fail(logPath + ": " + (errno != 0 ? std::strerror(errno) : "not a readable file"));
  }
  std::string log;
  std::string line;
  while (reader->ReadLine(line)) log += line;

  // The map's record tells the probing program's units and must be of this job.
  CommandOutcome refused;
  const JobFiles files(job);
  const std::optional<ProbeMap> map =
      ReadMapRecordFor(job, files, {}, refused, options.programUnits);
  if (!map) return fail(ReasonOf(refused));
  if (map->recorded.imported) {
    return fail(std::string(kMapRecordFileName) + " records a map imported from " +
                std::string(*map->record->Get(record_keys::kMapFile)) +
                ", which no probing program answers: Map again for this job, which writes the "
                "probing program and its record, then probe and import the log");
  }
  GrblLogOptions withRecord = options;
  withRecord.recordUnits = map->recordUnits;
  withRecord.layout = map->recorded.layout;
  JobSettings importJob = map->job;

  std::string error;
  GrblLogFindings findings;
  std::optional<std::vector<Point3>> results =
      ReadGrblProbeLog(log, importJob, *map->walk, withRecord, error, &findings);
  // Without a record the probe offsets were taken in the units Map tells for the program;
  // the probing program the log answers may say other units, which its offsets were in.
  if (results && !map->record) {
    const ProbingSizes sizes = SizesIn(job, findings.units);
    if (sizes.xOffset != importJob.xOffset || sizes.yOffset != importJob.yOffset) {
      importJob.xOffset = sizes.xOffset;
      importJob.yOffset = sizes.yOffset;
      results =
          ReadGrblProbeLog(log, importJob, ProbeWalk(importJob), withRecord, error, &findings);
    }
  }
  if (!results) return fail(error);
  const std::string& target = files.scan;
  OutputFile output;
  if (!output.Open(target)) return fail(target + ": cannot be created");
  output.Write(FormatScanCsv(*results));
  if (!output.Commit()) return fail(target + ": cannot be written");

  // What the import saw joins the record (a map from before records were kept gets one).
  MapRecord record = map->record ? *map->record : RecordOfGrid(importJob, findings.units);
  if (!record.Get(record_keys::kUnits)) {
    record.Set(record_keys::kUnits, UnitsKeyValue(findings.units));
  }
  RecordGrblImport(record, {logPath, findings.run, findings.workOffset, findings.units,
                            findings.reportsInches, UtcTimestamp(now)});
  // The first point probed again stays apart from scan.csv, with the touch it repeats.
  if (findings.repeat) {
    RecordRepeat(record, results->front(), *findings.repeat);
  } else {
    ForgetRepeat(record);
  }
  std::error_code recordError;
  if (!WriteMapRecord(files.record, record, recordError)) {
    return fail(target + " was written, but its record could not be: " +
                DescribeFileError(files.record, recordError));
  }

  CommandOutcome outcome;
  outcome.succeeded = true;
  outcome.writtenFile = target;
  // The status line says what was taken: how many results, which run and which offset.
  std::string counted;
  AppendInteger(counted, static_cast<std::int64_t>(results->size()));
  counted += " probe results (" + std::string(UnitsKeyValue(findings.units)) + ")";
  outcome.status = counted + " imported into " + target + ".";
  outcome.written = counted + " written to " + target;
  for (const std::string& note : findings.notes) {
    outcome.status += " " + note;
    outcome.report += note + "\n";
  }
  return outcome;
}

}  // namespace orvane
