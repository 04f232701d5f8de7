#include "commands/RepeatCheck.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "gcode/ProgramUnits.h"
#include "job/JobSettings.h"
#include "probing/ScanResults.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

std::string Shown(double value) { return FormatFixed(value, kShownDecimals); }

// The Z LinuxCNC logged for the first point probed again, from `path`; nullopt with the
// reason when the file is missing, older than scan.csv (an earlier run's) or holds no
// result.
std::optional<double> LoggedRepeat(const std::string& path, const std::string& scanPath,
                                   std::string& reason) {
  std::error_code error;
  const std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) {
    reason = DescribeFileError(path, error);
    return std::nullopt;
  }
  const auto repeatTime = std::filesystem::last_write_time(PathFromUtf8(path), error);
  const auto scanTime = std::filesystem::last_write_time(PathFromUtf8(scanPath), error);
  if (!error && repeatTime < scanTime) {
    reason = path + " is older than " + scanPath + ": it is an earlier run's";
    return std::nullopt;
  }
  for (const ScanTextLine& line : SplitScanText(*text)) {
    if (!line.result) continue;
    std::string problem;
    if (const std::optional<Point3> point = ParseProbeResultLine(line.content, &problem)) {
      return point->z;
    }
    reason = path + ", line " + std::to_string(line.number) + ": " + problem;
    return std::nullopt;
  }
  reason = path + " holds no result";
  return std::nullopt;
}

}  // namespace

double RepeatTolerance(LengthUnits units) {
  return units == LengthUnits::kInches ? kRepeatToleranceInches : kRepeatToleranceMillimetres;
}

bool RepeatsWithinTolerance(double first, double again, LengthUnits units) {
  const double apart = std::abs(ParseDecimal(Shown(again)) - ParseDecimal(Shown(first)));
  return apart <= RepeatTolerance(units) + 1e-9;
}

std::string RepeatText(double first, double again, LengthUnits units) {
  const std::string unitsName(UnitsName(units));
  return "the first point probed again at the end reads Z " + Shown(again) +
         ", its first touch Z " + Shown(first) + ": " + Shown(std::abs(again - first)) + " " +
         unitsName + " apart (the probe should repeat within " + Shown(RepeatTolerance(units)) +
         ")";
}

RepeatCheck CheckRepeat(const ProbeMap& map) {
  RepeatCheck check;
  const RecordedMap& recorded = map.recorded;
  std::optional<double> first;
  std::optional<double> again;
  std::string missing;
  if (recorded.firstTouch && recorded.repeatTouch) {
    first = recorded.firstTouch->z;
    again = recorded.repeatTouch->z;
  } else if (!recorded.repeatResults.empty()) {
    // The grid's first point as LinuxCNC logged it: the calibration put back.
    if (map.surface) first = map.surface->grid.at(0, 0).z + map.job.probeCalibration;
    again = LoggedRepeat(recorded.repeatResults, map.files.scan, missing);
  } else if (recorded.layout && recorded.layout->repeatsFirst) {
    missing = "the record holds no second touch of it";
  }
  if (first && again) {
    check.note = RepeatText(*first, *again, map.units);
    if (!RepeatsWithinTolerance(*first, *again, map.units)) {
      check.finding = check.note +
                      ": the machine, the probe or the work moved or drifted while the grid was "
                      "probed, and its heights are no better than that";
    }
    return check;
  }
  if (recorded.layout && recorded.layout->repeatsFirst) {
    check.note = "the probing program probes its first point again at the end, but " + missing;
    check.finding = check.note + ": nothing shows that the probe repeated";
  }
  return check;
}

}  // namespace orvane
