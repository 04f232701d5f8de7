#include "commands/ProbeMapReading.h"

#include <vector>

#include "commands/CommandUi.h"
#include "commands/OutputPath.h"
#include "gcode/ProgramUnits.h"
#include "job/ProbingSizes.h"
#include "probing/ScanResults.h"

namespace orvane {

std::optional<ProbeMap> ReadMapRecordFor(const JobSettings& job, const JobFiles& files,
                                         const std::string& pathText, CommandOutcome& failure,
                                         std::optional<LengthUnits> unitsWithoutRecord) {
  ProbeMap map;
  map.files = files;
  MapRecordFile file = ReadMapRecord(files.record);
  if (!file.error.empty()) {
    failure = Failed(messages::kCsvFileError,
                     file.error + ". Map again, which writes a new record, or remove " +
                         std::string(kMapRecordFileName) + " to read scan.csv without it");
    return std::nullopt;
  }
  if (!pathText.empty()) {
    std::string readError;
    map.programUnits = ReadStatedUnits(pathText, readError);
  }
  std::optional<LengthUnits> programUnits = unitsWithoutRecord;
  if (!programUnits && map.programUnits && map.programUnits->first) {
    programUnits = map.programUnits->first->units;
  }
  if (file.record) {
    std::string problem;
    const std::optional<RecordedMap> recorded = ReadRecordedMap(*file.record, problem);
    if (!recorded) {
      failure = Failed(messages::kCsvFileError,
                       problem + ". Map again, which writes a new record, or remove " +
                           std::string(kMapRecordFileName) + " to read scan.csv without it");
      return std::nullopt;
    }
    map.record = std::move(file.record);
    map.recorded = *recorded;
    map.recordUnits = recorded->units;
  } else {
    map.recordNote = "no record of the probe map (" + std::string(kMapRecordFileName) +
                     ") was found: scan.csv read with the job's grid and offsets, in the "
                     "program's units";
  }
  // Without a record the map is taken to be in the program's units, as it always was; a
  // record without units (the probe cycle's program for a program that states none) was
  // probed with the sizes as they stand.
  const std::optional<LengthUnits> mapUnits = map.record ? map.recordUnits : programUnits;
  map.units = mapUnits.value_or(programUnits.value_or(LengthUnits::kMillimetres));
  map.job = job;
  if (map.recorded.imported) {
    // Another tool's heights are the surface under the tool already: the job's offsets and
    // calibration are the probe's, and belong to the maps Orvane probes.
    map.job.xOffset = 0.0;
    map.job.yOffset = 0.0;
    map.job.probeCalibration = 0.0;
  } else {
    // The results are where the probing program sent the spindle: the offsets it took off
    // were the job's in the map's units.
    const ProbingSizes sizes = SizesIn(job, mapUnits);
    map.job.xOffset = sizes.xOffset;
    map.job.yOffset = sizes.yOffset;
  }
  map.walk = std::make_shared<const ProbeWalk>(map.job);
  if (map.record) {
    const std::vector<std::string> differences = JobDifferences(map.recorded, map.job);
    if (!differences.empty()) {
      failure = Failed(messages::kCsvFileError, DisagreementText(differences));
      return std::nullopt;
    }
  }
  // A map probed live has no probing program to be older than.
  if (!map.recorded.probingProgram.empty()) {
    map.probingProgram = map.recorded.probingProgram;
  } else if (!pathText.empty() && !map.recorded.imported && !map.recorded.probedLive) {
    map.probingProgram = BuildOutputPath(files, pathText, kMapSuffix).value_or(std::string());
  }
  return map;
}

std::optional<ProbeMap> ReadProbeMap(const JobSettings& job, const JobFiles& files,
                                     const std::string& pathText, CommandOutcome& failure,
                                     std::optional<LengthUnits> unitsWithoutRecord) {
  std::optional<ProbeMap> map = ReadMapRecordFor(job, files, pathText, failure, unitsWithoutRecord);
  if (!map) return std::nullopt;
  map->surface = std::make_shared<ProbedSurface>();
  if (const std::optional<ScanResultsError> error =
          ReadProbeResults(files.scan, *map->walk, map->job.probeCalibration, *map->surface)) {
    failure = Failed(error->unreadable ? messages::kCantOpenScanCsv : messages::kCsvFileError,
                     error->reason);
    return std::nullopt;
  }
  return map;
}

std::string UnitsNote(const ProbeMap& map) {
  if (!map.recordUnits) return {};
  std::string note = "probe map in ";
  note += UnitsName(*map.recordUnits);
  const std::optional<StatedUnits>& stated = map.programUnits;
  if (!stated || !stated->first) {
    note += ", program states no units: read in ";
    note += UnitsName(*map.recordUnits);
    return note;
  }
  note += ", program in ";
  note += UnitsName(stated->first->units);
  if (stated->conflicting) {
    note += " and ";
    note += UnitsName(stated->conflicting->units);
  }
  if (ConvertsUnits(map)) note += ": converted";
  return note;
}

bool ConvertsUnits(const ProbeMap& map) {
  const std::optional<StatedUnits>& stated = map.programUnits;
  if (!map.recordUnits || !stated || !stated->first) return false;
  return stated->first->units != *map.recordUnits || stated->conflicting.has_value();
}

}  // namespace orvane
