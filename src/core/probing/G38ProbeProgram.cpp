#include "probing/G38ProbeProgram.h"

#include <cstdint>
#include <vector>

#include "gcode/ProgramUnits.h"
#include "probing/ProbeProgramText.h"
#include "probing/ProbeWalk.h"
#include "text/Number.h"

namespace orvane {

double ApproachHeight(const JobSettings& job) { return job.probeClearance + job.probeCalibration; }

double ProbeLimitHeight(const JobSettings& job) { return ApproachHeight(job) - job.probeDepth; }

void AppendG38Heading(std::string& out, std::string_view controller, const JobSettings& job,
                      const G38ProbeSetup& setup) {
  out += kProbingProgramTitle;
  out += controller;
  out += ": ";
  AppendInteger(out, job.xPoints);
  out += " x ";
  AppendInteger(out, job.yPoints);
  out += " points)\n";
  AppendG38Numbers(out, job, setup);
}

void AppendG38Numbers(std::string& out, const JobSettings& job, const G38ProbeSetup& setup) {
  out += "(units: ";
  out += UnitsName(setup.units);
  out += ", ";
  out += setup.unitsReason;
  out += ")\n(clearance ";
  AppendFixed(out, job.probeClearance, kProbeDecimals);
  out += ", calibration ";
  AppendFixed(out, job.probeCalibration, kProbeDecimals);
  out += ", depth ";
  AppendFixed(out, job.probeDepth, kProbeDecimals);
  out += ", feed ";
  AppendFixed(out, job.probeFeed, kProbeDecimals);
  out += ")\n(probe offset ";
  AppendProbeNumber(out, 'X', job.xOffset);
  out += ' ';
  AppendProbeNumber(out, 'Y', job.yOffset);
  out += "; sizes ";
  out += setup.sizesSaid.empty() ? std::string_view("as set") : std::string_view(setup.sizesSaid);
  out += ")\n(each probe from ";
  AppendProbeNumber(out, 'Z', ApproachHeight(job));
  out += " down to ";
  AppendProbeNumber(out, 'Z', ProbeLimitHeight(job));
  out += " at ";
  AppendProbeNumber(out, 'F', job.probeFeed);
  out += ")\n";
  if (job.machineRetract.get()) {
    out += "(rises with G53 G0 Z0, machine Z0 of a homed machine: --retract machine)\n";
  } else {
    out += "(rises to ";
    AppendProbeNumber(out, 'Z', ApproachHeight(job));
    out += " in work coordinates; homed machines: --retract machine)\n";
  }
}

namespace {

// Up before any move across: to the approach height above the work's zero, or to machine
// Z0 where the operator chose it.
void AppendRise(std::string& out, const JobSettings& job) {
  if (job.machineRetract.get()) {
    out += "G53 G0 Z0\n";
    return;
  }
  out += "G0 ";
  AppendProbeNumber(out, 'Z', ApproachHeight(job));
  out += '\n';
}

}  // namespace

std::string ModalStateLine(ProbeUnits units) {
  std::string line(UnitsWord(units));
  line += " G90 G94 G40 G17\n";
  return line;
}

void AppendG38Walk(std::string& out, const JobSettings& job, std::string_view afterProbe) {
  const std::int64_t count = std::int64_t{job.xPoints} * job.yPoints;
  std::vector<WalkPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k) points.push_back(ProbeWalkPoint(job, k));
  AppendG38Points(out, job, points, afterProbe);
}

void AppendG38Points(std::string& out, const JobSettings& job, std::span<const WalkPoint> points,
                     std::string_view afterProbe) {
  if (points.empty()) return;
  AppendRise(out, job);
  // From machine Z0, across to the first point and down to the approach height there; in
  // work coordinates the program is at that height already.
  if (job.machineRetract.get()) {
    AppendRapidXY(out, points.front().x, points.front().y, " ");
    out += "G0 ";
    AppendProbeNumber(out, 'Z', ApproachHeight(job));
    out += '\n';
  }

  std::string probeMove = "G38.2 ";
  AppendProbeNumber(probeMove, 'Z', ProbeLimitHeight(job));
  probeMove += ' ';
  AppendProbeNumber(probeMove, 'F', job.probeFeed);
  probeMove += '\n';
  std::string retract = "G0 ";
  AppendProbeNumber(retract, 'Z', ApproachHeight(job));
  retract += '\n';

  for (const WalkPoint& point : points) {
    AppendRapidXY(out, point.x, point.y, " ");
    out += probeMove;
    out += afterProbe;
    out += retract;
  }
}

void AppendG38Ending(std::string& out, const JobSettings& job) {
  // In work coordinates the last probe's retract has risen already.
  if (job.machineRetract.get()) AppendRise(out, job);
  AppendRapidXY(out, job.xStart, job.yStart, " ");
  out += "M2\n";
}

}  // namespace orvane
