#include "probing/GrblProbeProgram.h"

#include "text/Number.h"

namespace orvane {

std::string FormatGrblProbeProgram(const JobSettings& job, const G38ProbeSetup& setup) {
  std::string program;
  AppendG38Heading(program, "grbl", job, setup);
  program += ModalStateLine(setup.units);
  AppendG38Walk(program, job, "");
  AppendG38Ending(program, job);
  return program;
}

std::string FormatGrblResumedProgram(const JobSettings& job, const G38ProbeSetup& setup,
                                     std::span<const WalkPoint> points, std::int64_t first) {
  std::string program;
  AppendG38Heading(program, "grbl", job, setup);
  program += "(resumed from point ";
  AppendInteger(program, first + 1);
  program += ")\n";
  program += ModalStateLine(setup.units);
  AppendG38Points(program, job, points, "");
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
