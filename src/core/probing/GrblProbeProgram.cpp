#include "probing/GrblProbeProgram.h"

#include "gcode/ProgramUnits.h"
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
  std::string program(kProbingProgramTitle);
  program += "grbl: ";
  AppendInteger(program, job.xPoints);
  program += " x ";
  AppendInteger(program, job.yPoints);
  program += " points, resumed from point ";
  AppendInteger(program, first + 1);
  program += ")\n(units: ";
  program += UnitsName(setup.units);
  program += ", ";
  program += setup.unitsReason;
  program += ")\n";
  program += ModalStateLine(setup.units);
  AppendG38Points(program, job, points, "");
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
