#include "commands/ScanChecks.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "commands/RepeatCheck.h"
#include "gcode/ProgramUnits.h"
#include "surface/CalibrationCheck.h"
#include "surface/SuspectPoints.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane {
namespace {

// Suspect points listed one by one; the rest are counted.
constexpr std::size_t kListedSuspects = 5;

std::string Shown(double value) { return FormatFixed(value, kShownDecimals); }

std::filesystem::path PathOf(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string CalibrationFinding(const JobSettings& job, const ProbeGrid& grid) {
  std::vector<double> probedZ;
  probedZ.reserve(static_cast<std::size_t>(job.xPoints) * job.yPoints);
  for (int column = 0; column < job.xPoints; ++column) {
    for (int row = 0; row < job.yPoints; ++row) {
      // The grid holds the results with the calibration taken off: put it back.
      probedZ.push_back(grid.at(column, row).z + job.probeCalibration);
    }
  }
  const CalibrationCheck check = CheckCalibration(probedZ, job.probeCalibration);
  if (!check.doubtful) return {};
  return "the median probed Z is " + Shown(check.medianAsProbed) + " as probed, but " +
         Shown(check.medianCalibrated) + " once the calibration " + Shown(job.probeCalibration) +
         " is taken off: the calibration is subtracted from every probed height, which "
         "suits the probe cycle's results; results measured from a Z zero set with the "
         "probe itself (G38.2) need the calibration 0";
}

std::string SuspectFinding(const JobSettings& job, const ProbeGrid& grid, LengthUnits units) {
  const double floor =
      units == LengthUnits::kInches ? kSmallestSuspectInches : kSmallestSuspectMillimetres;
  const SuspectCheck check = FindSuspectPoints(grid, job.xPoints, job.yPoints, floor);
  if (check.suspects.empty()) return {};
  std::string text;
  AppendInteger(text, static_cast<std::int64_t>(check.suspects.size()));
  text += check.suspects.size() == 1 ? " suspect point" : " suspect points";
  text += " (off a smooth fit of their neighbours by more than ";
  AppendFixed(text, SuspectCheck::kTypicalDepartures, 0);
  text += " times the typical departure " + Shown(check.typicalDeparture) + " and more than " +
          Shown(check.smallestDeparture) + " " + std::string(UnitsName(units)) + "):";
  for (std::size_t k = 0; k < check.suspects.size() && k < kListedSuspects; ++k) {
    const SuspectPoint& suspect = check.suspects[k];
    const Point3& p = suspect.place.point;
    text += k == 0 ? " column " : "; column ";
    AppendInteger(text, suspect.place.column + 1);
    text += " row ";
    AppendInteger(text, suspect.place.row + 1);
    text += " X " + Shown(p.x) + " Y " + Shown(p.y) + " Z " + Shown(p.z) + " (" +
            Shown(std::abs(suspect.departure)) + (suspect.departure >= 0 ? " above" : " below") +
            ")";
  }
  if (check.suspects.size() > kListedSuspects) {
    text += "; and ";
    AppendInteger(text, static_cast<std::int64_t>(check.suspects.size() - kListedSuspects));
    text += " more";
  }
  return text;
}

// scan.csv older than the probing program it answers: the results were taken before that
// program existed, so for another one.
std::string AgeFinding(const std::string& scan, std::string_view probing) {
  if (probing.empty()) return {};
  std::error_code error;
  const auto probingTime = std::filesystem::last_write_time(PathOf(std::string(probing)), error);
  if (error) return {};  // no probing program here: nothing to compare with
  const auto scanTime = std::filesystem::last_write_time(PathOf(scan), error);
  if (error || scanTime >= probingTime) return {};
  return scan + " is older than " + std::string(probing) +
         ", the probing program it should answer: it may belong to another job";
}

}  // namespace

LengthUnits FirstStatedUnits(const std::string& pathText) {
  std::string error;
  const std::optional<StatedUnits> stated = ReadStatedUnits(pathText, error);
  return stated && stated->first ? stated->first->units : LengthUnits::kMillimetres;
}

std::string FindScanDoubts(const ProbeMap& map) {
  const ProbeGrid& grid = map.surface->grid;
  std::string findings;
  for (const std::string& finding :
       {CalibrationFinding(map.job, grid), SuspectFinding(map.job, grid, map.units),
        AgeFinding(map.files.scan, map.probingProgram), CheckRepeat(map).finding}) {
    if (finding.empty()) continue;
    if (!findings.empty()) findings += '\n';
    findings += finding;
  }
  return findings;
}

std::optional<CommandOutcome> CheckScanBeforeRun(const ProbeMap& map, CommandUi& ui) {
  const std::string findings = FindScanDoubts(map);
  if (findings.empty() || ui.Ask(Question::kScanDoubts, findings)) return std::nullopt;
  return Failed(messages::kCsvFileError,
                findings + "\nand \"Run with these probe results anyway?\" was not answered Yes");
}

}  // namespace orvane
