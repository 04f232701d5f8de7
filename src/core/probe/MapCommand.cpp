#include "probe/MapCommand.h"

#include <cmath>
#include <cstddef>

#include "gcode/BoundsScan.h"
#include "probe/OutputPath.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kProbeDecimals = 4;  // "%.4f" in the probing program

// Characters of one point pair at most, for reserving the program text: two lines of
// two coordinates that rarely need more than a dozen characters each.
constexpr std::size_t kPointPairChars = 64;

void AppendXY(std::string& out, double x, double y) {
  out += 'X';
  AppendFixed(out, x, kProbeDecimals);
  out += 'Y';
  AppendFixed(out, y, kProbeDecimals);
}

void AppendRapid(std::string& out, double x, double y) {
  out += "G0";
  AppendXY(out, x, y);
  out += '\n';
}

}  // namespace

bool CheckProbeArea(const JobState& job, CommandUi& ui) {
  // Written this way round, a NaN corner counts as unset too.
  const bool unset = !(std::abs(job.xStart) < kUnset) || !(std::abs(job.yStart) < kUnset) ||
                     !(std::abs(job.xEnd) < kUnset) || !(std::abs(job.yEnd) < kUnset);
  if (unset || job.xStart >= job.xEnd || job.yStart >= job.yEnd) return false;
  // The controller cannot read "inf" or "nan": offsets or an approach height that
  // overflowed (a value such as 1e999 in the settings file) refuse the program.
  if (!std::isfinite(job.xOffset) || !std::isfinite(job.yOffset) ||
      !std::isfinite(job.probeClearance + job.probeCalibration)) {
    return false;
  }
  return !ProbeAreaDiffersFromExtent(job) || ui.Ask(Question::kMapAnyway);
}

std::string FormatProbeProgram(const JobState& job) {
  const double sx = std::abs(job.xEnd - job.xStart) / static_cast<double>(job.xPoints - 1);
  const double sy = std::abs(job.yEnd - job.yStart) / static_cast<double>(job.yPoints - 1);

  std::string program;
  if (job.xPoints > 0 && job.yPoints > 0) {
    program.reserve(static_cast<std::size_t>(job.xPoints) * static_cast<std::size_t>(job.yPoints) *
                    kPointPairChars);
  }
  program += "G53Z0\n";
  program += "L21\n";
  AppendRapid(program, job.xStart - job.xOffset, job.yStart - job.yOffset);
  program += "G0Z";
  AppendFixed(program, job.probeClearance + job.probeCalibration, kProbeDecimals);
  program += '\n';

  // Serpentine: up the even columns, down the odd ones, so the probe never travels back
  // across the work between columns. scan.csv comes back in this order.
  for (int i = 0; i < job.xPoints; ++i) {
    const double x = job.xStart + i * sx - job.xOffset;
    for (int step = 0; step < job.yPoints; ++step) {
      const int j = i % 2 == 0 ? step : job.yPoints - 1 - step;
      const double y = j * sy + job.yStart - job.yOffset;
      AppendRapid(program, x, y);
      program += "L83";
      AppendXY(program, x, y);
      program += 'A';
      AppendInteger(program, i == 0 && j == 0 ? 0 : 1);
      program += '\n';
    }
  }

  program += "G53Z0\n";
  program += "L20\n";
  // Back to the area's start as typed, without the probe offset.
  AppendRapid(program, job.xStart, job.yStart);
  return program;
}

bool MapCommand(const JobState& job, CommandUi& ui) {
  const std::string pathText = ui.PathText();
  if (pathText.empty()) return false;
  const std::optional<std::string> target = BuildOutputPath(job, pathText, kMapSuffix);
  if (!target) {
    ui.ShowMessage(messages::kInputFileNameInvalid);
    return false;
  }
  // Checked before anything is created, so that a refusal leaves an earlier program of
  // the same name as it was.
  if (!CheckProbeArea(job, ui)) {
    ui.ShowMessage(messages::kMapFileCreationFailed);
    return false;
  }
  OutputFile output;
  if (!output.Open(*target)) {
    ui.ShowMessage(messages::kMapFileCreationFailed);
    return false;
  }
  output.Write(FormatProbeProgram(job));
  if (!output.Commit()) {
    ui.ShowMessage(messages::kMapFileCreationFailed);
    return false;
  }
  return true;
}

}  // namespace orvane
