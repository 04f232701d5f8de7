#include "probe/MapCommand.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include "gcode/BoundsScan.h"
#include "probe/OutputPath.h"
#include "probe/ProbeWalk.h"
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

bool CheckProbeArea(const JobState& job, CommandUi& ui, std::string* refusal) {
  auto refuse = [refusal](std::string text) {
    if (refusal != nullptr) *refusal = std::move(text);
    return false;
  };
  // Written this way round, a NaN corner counts as unset too.
  const bool unset = !(std::abs(job.xStart) < kUnset) || !(std::abs(job.yStart) < kUnset) ||
                     !(std::abs(job.xEnd) < kUnset) || !(std::abs(job.yEnd) < kUnset);
  if (unset) return refuse("the probe area is not set");
  for (const auto& [axis, start, end] :
       {std::tuple{'X', job.xStart, job.xEnd}, std::tuple{'Y', job.yStart, job.yEnd}}) {
    if (start < end) continue;
    std::string text = "the start ";
    text += axis;
    text += ' ';
    AppendFixed(text, start, kProbeDecimals);
    text += " is not below the end ";
    text += axis;
    text += ' ';
    AppendFixed(text, end, kProbeDecimals);
    return refuse(text);
  }
  // The controller cannot read "inf" or "nan": offsets or an approach height that
  // overflowed (a value such as 1e999 in the settings file) refuse the program.
  if (!std::isfinite(job.xOffset) || !std::isfinite(job.yOffset) ||
      !std::isfinite(job.probeClearance + job.probeCalibration)) {
    return refuse("the probe offset or the approach height is too large for a number");
  }
  if (ProbeAreaDiffersFromExtent(job) && !ui.Ask(Question::kMapAnyway)) {
    return refuse(DescribeAreaAgainstExtent(job) + ", and \"Map anyway?\" was not answered Yes");
  }
  return true;
}

std::string FormatProbeProgram(const JobState& job) {
  const GridSpacing spacing = ProbeGridSpacing(job);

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

  // scan.csv comes back in the order of this walk.
  const std::int64_t points = std::int64_t{std::max(job.xPoints, 0)} * std::max(job.yPoints, 0);
  for (std::int64_t k = 0; k < points; ++k) {
    const WalkStep step = ProbeWalkStep(job, spacing, k);
    // The probe stands over the grid point when the spindle is offset from it.
    const double x = step.x - job.xOffset;
    const double y = step.y - job.yOffset;
    AppendRapid(program, x, y);
    program += "L83";
    AppendXY(program, x, y);
    program += 'A';
    AppendInteger(program, k == 0 ? 0 : 1);
    program += '\n';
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
  std::string problem;
  const std::optional<std::string> target = BuildOutputPath(job, pathText, kMapSuffix, &problem);
  if (!target) {
    ui.ShowMessage(WithReason(messages::kInputFileNameInvalid, problem));
    return false;
  }
  // Checked before anything is created, so that a refusal leaves an earlier program of
  // the same name as it was.
  if (!CheckProbeArea(job, ui, &problem) || !MakeOutputFolder(job, &problem)) {
    ui.ShowMessage(WithReason(messages::kMapFileCreationFailed, problem));
    return false;
  }
  OutputFile output;
  if (output.Open(*target)) {
    output.Write(FormatProbeProgram(job));
    if (output.Commit()) return true;
  }
  ui.ShowMessage(
      WithReason(messages::kMapFileCreationFailed, DescribeFileError(*target, output.error())));
  return false;
}

}  // namespace orvane
