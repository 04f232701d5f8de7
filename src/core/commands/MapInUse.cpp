#include "commands/MapInUse.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "commands/CutsInArea.h"
#include "gcode/MapCoordinatesSink.h"
#include "gcode/ProgramUnits.h"
#include "maps/MapFormat.h"
#include "probing/RecordedMap.h"
#include "text/FileSystem.h"
#include "text/UtcTime.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

namespace keys = record_keys;

// When the file at `path` was last written, as records name moments; empty when not known.
std::string WrittenAt(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(PathFromUtf8(path), error);
  if (error) return {};
  return UtcTimestamp(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(time)));
}

std::string UnitsText(const ProbeMap& map) {
  return map.recordUnits ? "in " + std::string(UnitsName(*map.recordUnits))
                         : "its units not recorded";
}

}  // namespace

std::string MapInUseNote(const ProbeMap& map) {
  if (!map.record) return {};
  const MapRecord& record = *map.record;
  if (map.recorded.imported) {
    std::string note = "probe map imported from " + std::string(*record.Get(keys::kMapFile));
    const std::optional<std::string_view> format = record.Get(keys::kMapFormat);
    if (const std::optional<MapFormat> known =
            format ? MapFormatNamed(*format) : std::optional<MapFormat>()) {
      note += " (" + std::string(InfoOf(*known).title) + ")";
    }
    if (const std::optional<std::string_view> when = record.Get(keys::kImported)) {
      note += " at " + std::string(*when);
    }
    note += ", " + UnitsText(map) + ", read without probe offset and calibration";
    if (record.Get(keys::kHeightsFrom) == "first-probe") {
      note += ", heights relative to the first probe (Z zero where it touched)";
    }
    return note;
  }
  std::string note = "probe map " + std::string(kScanFileName);
  if (const std::string when = WrittenAt(map.files.scan); !when.empty()) {
    note += " of " + when;
  }
  if (!map.recorded.probingProgram.empty()) {
    note += ", the results of " + map.recorded.probingProgram;
  }
  return note + ", " + UnitsText(map);
}

std::optional<std::string> MapKeptFor(const JobSettings& job, const std::string& pathText,
                                      const ProgramExtent& extent) {
  const JobFiles files(job);
  std::error_code error;
  if (!std::filesystem::exists(PathFromUtf8(files.scan), error)) return std::nullopt;
  CommandOutcome failure;
  const std::optional<ProbeMap> map = ReadMapRecordFor(job, files, pathText, failure);
  if (!map || !map->record || !extent.cutsKnown) return std::nullopt;
  std::optional<LengthUnits> programUnits = map->recordUnits;
  if (const std::optional<StatedUnits>& stated = map->programUnits; stated && stated->first) {
    if (stated->conflicting) return std::nullopt;
    programUnits = stated->first->units;
  }
  const double toMap = ToMapUnits(programUnits, map->recordUnits);
  ProgramExtent inMapUnits = extent;
  // An axis no cut gave stays empty scaled (its minimum above its maximum).
  for (Point3* point : {&inMapUnits.cutMin, &inMapUnits.cutMax}) {
    point->x *= toMap;
    point->y *= toMap;
  }
  if (CutsBeyondProbeArea(map->job, inMapUnits)) return std::nullopt;
  return "probe map kept for this program: " + MapInUseNote(*map) +
         "; its probe area holds the program's cuts";
}

}  // namespace orvane
