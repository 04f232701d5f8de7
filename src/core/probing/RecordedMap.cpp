#include "probing/RecordedMap.h"

#include <algorithm>
#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

namespace keys = record_keys;

constexpr int kDecimals = 4;  // as SETTINGS.SAV, the probing programs and the record write

// Two numbers that are written the same with four decimals.
bool SameAsWritten(double a, double b) {
  return ParseDecimal(FormatFixed(a, kDecimals)) == ParseDecimal(FormatFixed(b, kDecimals));
}

std::string Shown(double value) { return FormatFixed(value, kDecimals); }

std::string AreaText(double xStart, double yStart, double xEnd, double yEnd) {
  return "X " + Shown(xStart) + " to " + Shown(xEnd) + ", Y " + Shown(yStart) + " to " +
         Shown(yEnd);
}

std::string PointsText(int x, int y) { return std::to_string(x) + " x " + std::to_string(y); }

std::string PointText(double x, double y) { return "X " + Shown(x) + " Y " + Shown(y); }

std::string Difference(std::string_view what, const std::string& recorded, const std::string& job) {
  return std::string(what) + ": " + recorded + " in " + std::string(kMapRecordFileName) + ", " +
         job + " in the job";
}

std::string BadValue(std::string_view key, std::string_view value, std::string_view wanted) {
  return std::string(kMapRecordFileName) + ": " + std::string(key) + "=" + std::string(value) +
         " is not " + std::string(wanted);
}

}  // namespace

std::string_view UnitsKeyValue(LengthUnits units) {
  return units == LengthUnits::kInches ? "inch" : "mm";
}

std::optional<RecordedMap> ReadRecordedMap(const MapRecord& record, std::string& error) {
  RecordedMap map;
  if (const std::optional<std::string_view> units = record.Get(keys::kUnits)) {
    if (*units == "mm") {
      map.units = LengthUnits::kMillimetres;
    } else if (*units == "inch") {
      map.units = LengthUnits::kInches;
    } else {
      error = BadValue(keys::kUnits, *units, "mm or inch");
      return std::nullopt;
    }
  }
  // Each number key: read when there, or the record is damaged.
  auto numbers = [&](std::string_view key,
                     std::size_t count) -> std::optional<std::vector<double>> {
    const std::optional<std::string_view> value = record.Get(key);
    if (!value) return std::vector<double>{};
    std::optional<std::vector<double>> read = record.Numbers(key, count);
    if (!read ||
        !std::all_of(read->begin(), read->end(), [](double v) { return std::isfinite(v); })) {
      error = BadValue(key, *value, count == 1 ? "a number" : std::to_string(count) + " numbers");
      return std::nullopt;
    }
    return read;
  };
  const auto area = numbers(keys::kArea, 4);
  const auto points = numbers(keys::kPoints, 2);
  const auto offset = numbers(keys::kProbeOffset, 2);
  const auto calibration = numbers(keys::kCalibration, 1);
  if (!area || !points || !offset || !calibration) return std::nullopt;
  if (!area->empty())
    map.area = std::array<double, 4>{(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
  if (!points->empty()) {
    const double x = (*points)[0];
    const double y = (*points)[1];
    if (x != std::floor(x) || y != std::floor(y) || x < 2 || y < 2 || x > kMaxGridPoints ||
        y > kMaxGridPoints) {
      error = BadValue(keys::kPoints, *record.Get(keys::kPoints), "two point counts");
      return std::nullopt;
    }
    map.points = std::array<int, 2>{static_cast<int>(x), static_cast<int>(y)};
  }
  if (!offset->empty()) map.probeOffset = std::array<double, 2>{(*offset)[0], (*offset)[1]};
  if (!calibration->empty()) map.calibration = calibration->front();
  if (const std::optional<std::string_view> program = record.Get(keys::kProbingProgram)) {
    map.probingProgram = std::string(*program);
  }
  map.imported = record.Get(keys::kMapFile).has_value();
  const std::optional<std::string_view> controller = record.Get(keys::kController);
  if (controller == "linuxcnc" || controller == "grbl") {
    ProbeLayout layout = kSingleTouchNoRepeat;
    if (const std::optional<std::string_view> touch = record.Get(keys::kTouch)) {
      if (*touch != "seek-then-touch" && *touch != "single") {
        error = BadValue(keys::kTouch, *touch, "seek-then-touch or single");
        return std::nullopt;
      }
      layout.touches = *touch == "single" ? 1 : 2;
    }
    if (const std::optional<std::string_view> repeat = record.Get(keys::kRepeat)) {
      if (*repeat != "first-point") {
        error = BadValue(keys::kRepeat, *repeat, "first-point");
        return std::nullopt;
      }
      layout.repeatsFirst = true;
    }
    map.layout = layout;
  }
  map.probedLive = record.Get(keys::kPort).has_value();
  const auto first = numbers(keys::kFirstTouch, 3);
  const auto again = numbers(keys::kRepeatTouch, 3);
  if (!first || !again) return std::nullopt;
  if (!first->empty()) map.firstTouch = Point3{(*first)[0], (*first)[1], (*first)[2]};
  if (!again->empty()) map.repeatTouch = Point3{(*again)[0], (*again)[1], (*again)[2]};
  if (const std::optional<std::string_view> results = record.Get(keys::kRepeatResults)) {
    map.repeatResults = std::string(*results);
  }
  return map;
}

MapRecord RecordOfGrid(const JobSettings& job, std::optional<LengthUnits> units) {
  MapRecord record;
  if (units) record.Set(keys::kUnits, UnitsKeyValue(*units));
  record.SetNumbers(keys::kArea, {job.xStart, job.yStart, job.xEnd, job.yEnd});
  record.Set(keys::kPoints, std::to_string(job.xPoints) + "," + std::to_string(job.yPoints));
  record.SetNumbers(keys::kProbeOffset, {job.xOffset, job.yOffset});
  return record;
}

MapRecord RecordOfMap(const JobSettings& job, const MapMaking& making) {
  MapRecord record = RecordOfGrid(job, making.units);
  record.SetNumber(keys::kCalibration, job.probeCalibration);
  record.SetNumber(keys::kClearance, job.probeClearance);
  record.Set(keys::kController, making.controller);
  if (making.controller != "cycle") {
    record.SetNumber(keys::kDepth, job.probeDepth);
    record.SetNumber(keys::kFeed, job.probeFeed);
    record.Set(keys::kRetract, job.machineRetract.get() ? "machine" : "work");
    if (job.singleTouch.get()) {
      record.Set(keys::kTouch, "single");
    } else {
      record.Set(keys::kTouch, "seek-then-touch");
      record.SetNumber(keys::kSeekFeed, job.seekFeed);
      record.SetNumber(keys::kLatch, job.latchDistance);
    }
    record.Set(keys::kRepeat, "first-point");
    if (!making.repeatResults.empty()) record.Set(keys::kRepeatResults, making.repeatResults);
  }
  record.Set(keys::kSizes, making.sizesSaid);
  if (!making.probingProgram.empty()) record.Set(keys::kProbingProgram, making.probingProgram);
  record.Set(keys::kWritten, making.written);
  return record;
}

void RecordGrblImport(MapRecord& record, const GrblImportSeen& seen) {
  record.Set(keys::kGrblLog, seen.log);
  record.Set(keys::kGrblRun, seen.run);
  record.Set(keys::kWorkOffset, seen.workOffset);
  record.Set(keys::kReportUnits, seen.reportsInches ? "inch" : "mm");
  record.Set(keys::kImported, seen.time);
}

MapRecord RecordOfImport(const JobSettings& job, LengthUnits units, const MapImportSeen& seen) {
  JobSettings surface = job;
  surface.xOffset = 0.0;
  surface.yOffset = 0.0;
  MapRecord record = RecordOfGrid(surface, units);
  record.SetNumber(keys::kCalibration, 0.0);
  record.Set(keys::kMapFile, seen.file);
  record.Set(keys::kMapFormat, seen.format);
  record.Set(keys::kUnitsFrom, seen.unitsGiven ? "operator" : "file");
  record.Set(keys::kHeightsFrom, seen.firstProbe ? "first-probe" : "work-zero");
  if (seen.firstProbe) {
    record.SetNumbers(keys::kFirstProbe, {(*seen.firstProbe)[0], (*seen.firstProbe)[1]});
  }
  record.Set(keys::kImported, seen.time);
  return record;
}

void RecordReprobe(MapRecord& record, std::size_t replaced, std::string_view resultsPath,
                   std::string_view time) {
  record.Set(keys::kReprobed, time);
  record.Set(keys::kReprobedPoints, std::to_string(replaced));
  record.Set(keys::kReprobeResults, resultsPath);
}

void ForgetRepeat(MapRecord& record) {
  record.Remove(keys::kFirstTouch);
  record.Remove(keys::kRepeatTouch);
}

void RecordRepeat(MapRecord& record, const Point3& first, const Point3& again) {
  record.SetNumbers(keys::kFirstTouch, {first.x, first.y, first.z});
  record.SetNumbers(keys::kRepeatTouch, {again.x, again.y, again.z});
}

std::vector<std::string> JobDifferences(const RecordedMap& map, const JobSettings& job) {
  std::vector<std::string> differences;
  if (map.area) {
    const auto& [xStart, yStart, xEnd, yEnd] = *map.area;
    if (!SameAsWritten(xStart, job.xStart) || !SameAsWritten(yStart, job.yStart) ||
        !SameAsWritten(xEnd, job.xEnd) || !SameAsWritten(yEnd, job.yEnd)) {
      differences.push_back(Difference("the probe area", AreaText(xStart, yStart, xEnd, yEnd),
                                       AreaText(job.xStart, job.yStart, job.xEnd, job.yEnd)));
    }
  }
  if (map.points && ((*map.points)[0] != job.xPoints || (*map.points)[1] != job.yPoints)) {
    differences.push_back(Difference("the points", PointsText((*map.points)[0], (*map.points)[1]),
                                     PointsText(job.xPoints, job.yPoints)));
  }
  if (map.probeOffset && (!SameAsWritten((*map.probeOffset)[0], job.xOffset) ||
                          !SameAsWritten((*map.probeOffset)[1], job.yOffset))) {
    differences.push_back(Difference("the probe offset",
                                     PointText((*map.probeOffset)[0], (*map.probeOffset)[1]),
                                     PointText(job.xOffset, job.yOffset)));
  }
  if (map.calibration && !SameAsWritten(*map.calibration, job.probeCalibration)) {
    differences.push_back(
        Difference("the calibration", Shown(*map.calibration), Shown(job.probeCalibration)));
  }
  return differences;
}

std::string DisagreementText(const std::vector<std::string>& differences) {
  std::string text = "the job is not the one the probe map was made for: ";
  for (std::size_t k = 0; k < differences.size(); ++k) {
    if (k > 0) text += "; ";
    text += differences[k];
  }
  text +=
      ". Map again for this job and probe, or set the job back to the map's values "
      "(SETTINGS.SAV, the dialog's fields or the options)";
  return text;
}

}  // namespace orvane
