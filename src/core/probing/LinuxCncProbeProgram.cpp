#include "probing/LinuxCncProbeProgram.h"

#include <cstdint>
#include <string_view>

#include "probing/ProbeProgramText.h"
#include "probing/ProbingTime.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane {
namespace {
constexpr std::string_view kLogOpen = "(LOGOPEN,";
}  // namespace

void AppendLogOpen(std::string& program, const std::string& path) {
  program += kLogOpen;
  program += path;
  program += ")\n";
}

std::string LogPathProblem(const std::string& path) {
  const std::string cannot = "LinuxCNC cannot write its log to " + path + ": ";
  if (path.find_first_of("()\n\r") != std::string::npos) {
    return cannot + "a path in a G-code comment may not hold a parenthesis.";
  }
  const std::size_t length = kLogOpen.size() + path.size() + 1 + kTextLineEnd.size();
  if (length <= kLinuxCncLineLimit) return {};
  std::string reason = cannot + "its line (LOGOPEN,...) would be ";
  AppendInteger(reason, static_cast<std::int64_t>(length));
  reason += " characters with its line end, and LinuxCNC reads lines of at most ";
  AppendInteger(reason, static_cast<std::int64_t>(kLinuxCncLineLimit));
  reason +=
      " (\"Command too long\"). LinuxCNC opens a relative name in its own configuration "
      "folder, not the program folder, so the path cannot be shortened that way: move the "
      "program folder to a shorter path.";
  return reason;
}

std::string FormatLinuxCncProbeProgram(const JobSettings& job, const ProbeWalk& walk,
                                       const G38ProbeSetup& setup) {
  // #5061..#5063: where the probe tripped, in the work coordinates and units in effect.
  constexpr std::string_view kLogTrip = "(LOG,#5061,#5062,#5063)\n";
  std::string program;
  AppendG38Heading(program, "LinuxCNC", job, setup,
                   {true, EstimateGridProbingSeconds(job, walk, true)});
  program += ModalStateLine(setup.units);
  AppendLogOpen(program, setup.logPath);
  AppendG38Points(program, job, walk.Walk(), kLogTrip);
  program += "(LOGCLOSE)\n";
  // The first point again, into a log of its own: scan.csv holds the grid alone.
  AppendLogOpen(program, setup.repeatPath);
  AppendG38Point(program, job, walk.Point(0), kLogTrip);
  program += "(LOGCLOSE)\n";
  AppendG38Ending(program, job);
  return program;
}

}  // namespace orvane
