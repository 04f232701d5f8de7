#include "probing/CycleProbeProgram.h"

#include <cstddef>

#include "probing/ProbeProgramText.h"
#include "text/Number.h"

namespace orvane {
namespace {

// Characters of one point pair at most, for reserving the program text: two lines of
// two coordinates that rarely need more than a dozen characters each.
constexpr std::size_t kPointPairChars = 64;

}  // namespace

std::string FormatProbeProgram(const JobSettings& job, const ProbeWalk& walk) {
  const ProbeArea& area = walk.area();
  std::string program;
  program.reserve(walk.Walk().size() * kPointPairChars);
  program += "G53Z0\n";
  program += "L21\n";
  const SpindlePoint first = walk.SpindleOver(area.xStart, area.yStart);
  AppendRapidXY(program, first.x, first.y);
  program += "G0";
  AppendProbeNumber(program, 'Z', job.probeClearance + job.probeCalibration);
  program += '\n';

  // scan.csv comes back in the order of this walk. The probe stands over each grid point
  // when the spindle is offset from it.
  bool firstPoint = true;
  for (const WalkPoint& point : walk.Walk()) {
    AppendRapidXY(program, point.x, point.y);
    program += "L83";
    AppendXY(program, point.x, point.y);
    program += 'A';
    AppendInteger(program, firstPoint ? 0 : 1);
    program += '\n';
    firstPoint = false;
  }

  program += "G53Z0\n";
  program += "L20\n";
  // Back to the area's start as typed, without the probe offset.
  AppendRapidXY(program, area.xStart, area.yStart);
  return program;
}

}  // namespace orvane
