#include "commands/MapImport.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "commands/CommandUi.h"
#include "commands/JobFiles.h"
#include "commands/ReprobeCommand.h"
#include "gcode/ProgramUnits.h"
#include "maps/MapFiles.h"
#include "maps/MapWalk.h"
#include "probing/GrblProbeLog.h"
#include "probing/MapRecord.h"
#include "probing/RecordedMap.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"
#include "text/UtcTime.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

std::string Shown(double value) { return FormatFixed(value, kShownDecimals); }

std::string PointsText(const WalkedMap& walked) {
  return std::to_string(walked.xPoints) + " x " + std::to_string(walked.yPoints) + " points";
}

std::string AreaText(const WalkedMap& walked) {
  return "X " + Shown(walked.xStart) + " to " + Shown(walked.xEnd) + ", Y " + Shown(walked.yStart) +
         " to " + Shown(walked.yEnd);
}

// `text` as the file at `path`: byte for byte in kBinary mode, else with this system's
// line ends, as the other writers of scan.csv write it.
bool WriteFile(const std::string& path, std::string_view text, OutputFile::Mode mode,
               std::string& reason) {
  OutputFile output;
  if (output.Open(path, mode)) {
    output.Write(text);
    if (output.Commit()) return true;
  }
  reason = DescribeFileError(path, output.error());
  return false;
}

// The file at `from` kept as `to`, byte for byte, `kept` saying whether it was there.
// Without it there is nothing to keep; with `dropStale` an earlier copy at `to` then goes,
// since it belongs to no file kept beside it. False, with why in `reason`, when it cannot
// be done.
bool KeepCopy(const std::string& from, const std::string& to, bool dropStale, bool& kept,
              std::string& reason) {
  std::error_code error;
  const std::optional<std::string> bytes = ReadWholeFile(from, error);
  kept = bytes.has_value();
  if (bytes) return WriteFile(to, *bytes, OutputFile::Mode::kBinary, reason);
  if (error != std::errc::no_such_file_or_directory) {
    reason = DescribeFileError(from, error);
    return false;
  }
  if (!dropStale) return true;
  std::filesystem::remove(PathFromUtf8(to), error);
  if (error) reason = DescribeFileError(to, error);
  return !error;
}

// The units the map is read in: the file's own, else the operator's (given, or asked);
// nullopt with why in `reason` (empty: the operator cancelled the question).
std::optional<LengthUnits> MapUnits(const GridMap& map, const MapImportOptions& options,
                                    std::string& reason) {
  const std::string title(InfoOf(*map.source).title);
  if (map.units) {
    if (options.units && *options.units != *map.units) {
      reason = "the file (" + title + ") is in " + std::string(UnitsName(*map.units)) +
               " by its format, not in " + std::string(UnitsName(*options.units)) +
               " as given: import it without units";
      return std::nullopt;
    }
    return map.units;
  }
  if (options.units) return options.units;
  const std::string why = "the file (" + title + ") does not state its units";
  if (options.askUnits) {
    if (std::optional<LengthUnits> asked = options.askUnits(why)) return asked;
    reason.clear();
    return std::nullopt;
  }
  reason = why + ": give them (--units mm|inch)";
  return std::nullopt;
}

}  // namespace

CommandOutcome ImportMapFile(const JobSettings& job, const std::string& path,
                             const MapImportOptions& options,
                             std::chrono::system_clock::time_point now) {
  auto fail = [](const std::string& reason) { return Failed(messages::kMapImportFailed, reason); };
  std::error_code error;
  const std::optional<std::string> bytes = ReadWholeFile(path, error);
  if (!bytes) return fail(DescribeFileError(path, error));
  const std::string fileName = Utf8FromPath(PathFromUtf8(path).filename());
  MapReading reading = ReadMap(*bytes, fileName, options.format);
  if (!reading.map) {
    // A reader refused the file: say as what it was read.
    std::string as;
    if (options.format) {
      as = " (read as " + std::string(InfoOf(*options.format).title) + ", as given)";
    } else if (MapRefusal unused; const auto told = RecogniseMapFormat(*bytes, fileName, unused)) {
      as = " (read as " + std::string(InfoOf(*told).title) + ")";
    }
    return fail(path + as + ": " + MapRefusalText(reading.refusal));
  }
  const GridMap& map = *reading.map;
  const std::string title(InfoOf(*map.source).title);

  std::string reason;
  const std::optional<LengthUnits> units = MapUnits(map, options, reason);
  if (!units) {
    if (reason.empty()) {
      CommandOutcome cancelled;
      cancelled.cancelled = true;
      cancelled.status = "Map import cancelled: nothing was changed.";
      return cancelled;
    }
    return fail(path + ": " + reason);
  }
  const std::optional<WalkedMap> walked = WalkMap(map, reason);
  if (!walked) return fail(path + ": " + reason);

  // The job takes the map's grid; its probe offsets and calibration stay its own, and the
  // record says the map is read without them.
  JobSettings taken = job;
  taken.xStart = walked->xStart;
  taken.yStart = walked->yStart;
  taken.xEnd = walked->xEnd;
  taken.yEnd = walked->yEnd;
  taken.xPoints = walked->xPoints;
  taken.yPoints = walked->yPoints;
  MapImportSeen seen;
  seen.file = path;
  seen.format = std::string(InfoOf(*map.source).name);
  seen.unitsGiven = !map.units;
  if (map.zero == MapZero::kFirstProbe && map.firstProbe) {
    seen.firstProbe = std::array<double, 2>{map.firstProbe->x, map.firstProbe->y};
  }
  seen.time = UtcTimestamp(now);
  const MapRecord record = RecordOfImport(taken, *units, seen);

  // The earlier map first, with its record: should what follows fail, both are kept.
  const JobFiles files(job);
  const std::string& scanPath = files.scan;
  const std::string& keptScan = files.scanKept;
  const std::string& keptRecord = files.recordKept;
  bool hadScan = false;
  bool hadRecord = false;
  if (!KeepCopy(scanPath, keptScan, false, hadScan, reason) ||
      (hadScan && !KeepCopy(files.record, keptRecord, true, hadRecord, reason))) {
    return fail(reason);
  }
  if (!WriteFile(scanPath, FormatScanCsv(walked->results), OutputFile::Mode::kText, reason)) {
    return fail(reason);
  }
  if (!WriteMapRecord(files.record, record, error)) {
    // The earlier record beside the new scan.csv would read it as the earlier map.
    std::error_code removed;
    std::filesystem::remove(PathFromUtf8(files.record), removed);
    return fail(scanPath + " was written, but its record could not be: " +
                DescribeFileError(files.record, error) +
                ". Import the map again once the folder can be written");
  }

  CommandOutcome outcome;
  outcome.changes.area = AreaOf(taken);
  outcome.changes.points = GridPoints{taken.xPoints, taken.yPoints};
  outcome.succeeded = true;
  outcome.writtenFile = scanPath;
  outcome.written = "height map imported into " + scanPath;
  const std::string unitsName(UnitsName(*units));
  outcome.status = "Imported " + fileName + " (" + title + ", " + PointsText(*walked) + ", " +
                   unitsName + ") into " + scanPath + "; probe area " + AreaText(*walked) +
                   " and " + PointsText(*walked) + " taken into the job.";
  outcome.report = "map: " + path + " (" + title + "), in " + unitsName +
                   (map.units ? " as its format states" : " as given") + "\n";
  outcome.report += "probe area " + AreaText(*walked) + " and " + PointsText(*walked) +
                    " taken into the job from the map\n";
  outcome.report +=
      "heights taken as the surface: Run applies no probe offset and no calibration to this "
      "map (the job's stay for the next Map)\n";
  if (seen.firstProbe) {
    const std::string candle = "Candle's heights are relative to its first probe, at X " +
                               Shown((*seen.firstProbe)[0]) + " Y " + Shown((*seen.firstProbe)[1]) +
                               ": Z zero must be set where Candle's first probe touched";
    outcome.report += candle + "\n";
    outcome.status += " " + candle + ".";
  }
  if (hadScan) {
    outcome.report += "the earlier " + std::string(kScanFileName) + " kept as " + keptScan +
                      (hadRecord ? ", its record as " + keptRecord : std::string()) + "\n";
  }
  return outcome;
}

}  // namespace orvane
