#include "probing/LinuxCncProbeProgram.h"

#include "probing/ProbeProgramText.h"

namespace orvane {

bool IsLoggablePath(const std::string& path) {
  return path.find_first_of("()\n\r") == std::string::npos;
}

std::string FormatLinuxCncProbeProgram(const JobSettings& job, const G38ProbeSetup& setup) {
  std::string program;
  AppendG38Heading(program, "LinuxCNC", job, setup);
  program += "(each probe from ";
  AppendProbeNumber(program, 'Z', ApproachHeight(job));
  program += " down to ";
  AppendProbeNumber(program, 'Z', ProbeLimitHeight(job));
  program += " at ";
  AppendProbeNumber(program, 'F', job.probeFeed);
  program += ")\n";
  program += ModalStateLine(setup.units);
  // #5061..#5063: where the probe tripped, in the work coordinates and units in effect.
  program += "(LOGOPEN,";
  program += setup.logPath;
  program += ")\n";
  AppendG38Walk(program, job, "(LOG,#5061,#5062,#5063)\n");
  program += "(LOGCLOSE)\n";
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
