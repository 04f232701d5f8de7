#include "probing/G38ProbeProgram.h"

#include <cstdint>
#include <vector>

#include "gcode/ProgramUnits.h"
#include "probing/ProbeProgramText.h"
#include "probing/ProbeWalk.h"
#include "probing/ProbingTime.h"
#include "text/Number.h"

namespace orvane {

double ApproachHeight(const JobSettings& job) { return job.probeClearance + job.probeCalibration; }

double ProbeLimitHeight(const JobSettings& job) { return ApproachHeight(job) - job.probeDepth; }

int TouchesPerPoint(const JobSettings& job) { return job.singleTouch.get() ? 1 : 2; }

std::string LayoutText(const ProbeLayout& layout) {
  std::string text = layout.touches > 1 ? "a seek and a slow touch a point" : "one touch a point";
  if (layout.repeatsFirst) text += ", and the first point again";
  return text;
}

void AppendG38Heading(std::string& out, std::string_view controller, const JobSettings& job,
                      const G38ProbeSetup& setup, const G38Program& program) {
  out += kProbingProgramTitle;
  out += controller;
  out += ": ";
  AppendInteger(out, job.xPoints);
  out += " x ";
  AppendInteger(out, job.yPoints);
  out += " points)\n";
  AppendG38Numbers(out, job, setup, program);
}

void AppendG38Numbers(std::string& out, const JobSettings& job, const G38ProbeSetup& setup,
                      const G38Program& program) {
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
  out += ")\n";
  if (job.singleTouch.get()) {
    out += "(each probe from ";
    AppendProbeNumber(out, 'Z', ApproachHeight(job));
    out += " down to ";
    AppendProbeNumber(out, 'Z', ProbeLimitHeight(job));
    out += " at ";
    AppendProbeNumber(out, 'F', job.probeFeed);
    out += ")\n";
  } else {
    out += "(each point: a seek from ";
    AppendProbeNumber(out, 'Z', ApproachHeight(job));
    out += " down to ";
    AppendProbeNumber(out, 'Z', ProbeLimitHeight(job));
    out += " at ";
    AppendProbeNumber(out, 'F', job.seekFeed);
    out += ")\n(then back ";
    AppendFixed(out, job.latchDistance, kProbeDecimals);
    out += " up and the touch that is recorded, at ";
    AppendProbeNumber(out, 'F', job.probeFeed);
    out += ")\n";
  }
  if (program.repeatsFirst) {
    out += "(last, the first point probed again, apart from the grid: it must repeat)\n";
  }
  out += "(machine time " + ProbingTimeText(program.seconds) + ", rapids at ";
  AppendProbeNumber(out, 'F', job.rapidRate);
  out += ", the surface at Z 0)\n";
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

  for (const WalkPoint& point : points) AppendG38Point(out, job, point, afterProbe);
}

void AppendG38Point(std::string& out, const JobSettings& job, const WalkPoint& point,
                    std::string_view afterProbe) {
  // Both touches go down to the same limit: neither ever goes below the probing depth.
  auto probeMove = [&out, &job](double feed) {
    out += "G38.2 ";
    AppendProbeNumber(out, 'Z', ProbeLimitHeight(job));
    out += ' ';
    AppendProbeNumber(out, 'F', feed);
    out += '\n';
  };
  AppendRapidXY(out, point.x, point.y, " ");
  if (!job.singleTouch.get()) {
    probeMove(job.seekFeed);
    // Up by the latch from where the seek came to rest, whatever its overtravel was.
    out += "G91 G0 ";
    AppendProbeNumber(out, 'Z', job.latchDistance);
    out += "\nG90\n";
  }
  probeMove(job.probeFeed);
  out += afterProbe;
  out += "G0 ";
  AppendProbeNumber(out, 'Z', ApproachHeight(job));
  out += '\n';
}

void AppendG38Ending(std::string& out, const JobSettings& job) {
  // In work coordinates the last probe's retract has risen already.
  if (job.machineRetract.get()) AppendRise(out, job);
  AppendRapidXY(out, job.xStart, job.yStart, " ");
  out += "M2\n";
}

}  // namespace orvane
