#include "probing/CycleProbeProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "probing/ProbeProgramText.h"
#include "probing/ProbeWalk.h"
#include "text/Number.h"

namespace orvane {
namespace {

// Characters of one point pair at most, for reserving the program text: two lines of
// two coordinates that rarely need more than a dozen characters each.
constexpr std::size_t kPointPairChars = 64;

}  // namespace

std::string FormatProbeProgram(const JobSettings& job) {
  const GridSpacing spacing = ProbeGridSpacing(job);

  std::string program;
  if (job.xPoints > 0 && job.yPoints > 0) {
    program.reserve(static_cast<std::size_t>(job.xPoints) * static_cast<std::size_t>(job.yPoints) *
                    kPointPairChars);
  }
  program += "G53Z0\n";
  program += "L21\n";
  const SpindlePoint first = SpindlePointOver(job, job.xStart, job.yStart);
  AppendRapidXY(program, first.x, first.y);
  program += "G0";
  AppendProbeNumber(program, 'Z', job.probeClearance + job.probeCalibration);
  program += '\n';

  // scan.csv comes back in the order of this walk.
  const std::int64_t points = std::int64_t{std::max(job.xPoints, 0)} * std::max(job.yPoints, 0);
  for (std::int64_t k = 0; k < points; ++k) {
    const WalkStep step = ProbeWalkStep(job, spacing, k);
    // The probe stands over the grid point when the spindle is offset from it.
    const auto [x, y] = SpindlePointOver(job, step.x, step.y);
    AppendRapidXY(program, x, y);
    program += "L83";
    AppendXY(program, x, y);
    program += 'A';
    AppendInteger(program, k == 0 ? 0 : 1);
    program += '\n';
  }

  program += "G53Z0\n";
  program += "L20\n";
  // Back to the area's start as typed, without the probe offset.
  AppendRapidXY(program, job.xStart, job.yStart);
  return program;
}

}  // namespace orvane
