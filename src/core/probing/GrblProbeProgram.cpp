#include "probing/GrblProbeProgram.h"

namespace orvane {

std::string FormatGrblProbeProgram(const JobSettings& job, const G38ProbeSetup& setup) {
  std::string program;
  AppendG38Heading(program, "grbl", job, setup);
  program += ModalStateLine(setup.units);
  AppendG38Walk(program, job, "");
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
