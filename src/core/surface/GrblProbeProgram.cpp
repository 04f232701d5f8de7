#include "surface/GrblProbeProgram.h"

#include "gcode/ProgramUnits.h"
#include "text/Number.h"

namespace orvane {

std::string FormatGrblProbeProgram(const JobState& job, const G38ProbeSetup& setup) {
  std::string program = "(Orvane probing program for grbl: ";
  AppendInteger(program, job.xPoints);
  program += " x ";
  AppendInteger(program, job.yPoints);
  program += " points)\n(units: ";
  program += UnitsName(setup.units);
  program += ", ";
  program += setup.unitsReason;
  program += ")\n";
  program += ModalStateLine(setup.units);
  AppendG38Walk(program, job, "");
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
