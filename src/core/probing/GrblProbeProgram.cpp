#include "probing/GrblProbeProgram.h"

#include <vector>

#include "probing/ProbingTime.h"
#include "text/Number.h"

namespace orvane {

std::string FormatGrblProbeProgram(const JobSettings& job, const ProbeWalk& walk,
                                   const G38ProbeSetup& setup) {
  std::string program;
  AppendG38Heading(program, "grbl", job, setup,
                   {true, EstimateGridProbingSeconds(job, walk, true)});
  program += ModalStateLine(setup.units);
  AppendG38Points(program, job, walk.Walk(), "");
  AppendG38Point(program, job, walk.Point(0), "");
  AppendG38Ending(program, job);
  return program;
}

std::string FormatGrblResumedProgram(const JobSettings& job, const ProbeWalk& walk,
                                     const G38ProbeSetup& setup, std::int64_t first) {
  const std::span<const WalkPoint> points = walk.Walk().subspan(static_cast<std::size_t>(first));
  const WalkPoint firstOfGrid = walk.Point(0);
  // The time of what is left: from the point resumed at to the grid's end, then the first
  // point again.
  std::vector<WalkPoint> probed(points.begin(), points.end());
  probed.push_back(firstOfGrid);
  std::string program;
  AppendG38Heading(program, "grbl", job, setup, {true, EstimateProbingSeconds(job, probed, false)});
  program += "(resumed from point ";
  AppendInteger(program, first + 1);
  program += ")\n";
  program += ModalStateLine(setup.units);
  AppendG38Points(program, job, points, "");
  AppendG38Point(program, job, firstOfGrid, "");
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
