#include "probing/Reprobe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "probing/GrblProbeProgram.h"
#include "probing/LinuxCncProbeProgram.h"
#include "probing/ProbeProgramText.h"
#include "probing/ProbingTime.h"
#include "text/Number.h"

namespace orvane {
namespace {

bool IsSuspect(const SuspectCheck& check, int column, int row) {
  return std::any_of(check.suspects.begin(), check.suspects.end(), [&](const SuspectPoint& s) {
    return s.place.column == column && s.place.row == row;
  });
}

std::string PointName(int column, int row) {
  std::string name = "column ";
  AppendInteger(name, column + 1);
  name += ", row ";
  AppendInteger(name, row + 1);
  return name;
}

}  // namespace

ReprobePlan PlanReprobe(const ProbeWalk& walk, const SuspectCheck& check) {
  ReprobePlan plan;
  const auto count = static_cast<std::int64_t>(walk.Walk().size());
  std::int64_t firstPassed = -1;
  std::int64_t lastPassed = -1;
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkPoint point = walk.Point(k);
    if (IsSuspect(check, point.column, point.row)) continue;
    if (firstPassed < 0) firstPassed = k;
    lastPassed = k;
  }
  for (std::int64_t k = 0; k < count; ++k) {
    const WalkPoint point = walk.Point(k);
    const bool isCheck = k == firstPassed || k == lastPassed;
    if (!isCheck && !IsSuspect(check, point.column, point.row)) continue;
    plan.points.push_back(point);
    if (isCheck) plan.checks.push_back(point);
  }
  return plan;
}

std::string FormatReprobeProgram(const JobSettings& job, const G38ProbeSetup& setup,
                                 ProbeController controller, const ReprobePlan& plan) {
  const bool linuxCnc = controller == ProbeController::kLinuxCnc;
  std::string program(kProbingProgramTitle);
  program += linuxCnc ? "LinuxCNC" : "grbl";
  program += ": ";
  AppendInteger(program, static_cast<std::int64_t>(plan.points.size()));
  program += " points probed again)\n(";
  AppendInteger(program, static_cast<std::int64_t>(plan.points.size() - plan.checks.size()));
  program += " suspect; ";
  for (const WalkPoint& point : plan.checks) {
    if (&point != &plan.checks.front()) program += " and ";
    program += PointName(point.column, point.row);
  }
  program += " passed, to check Z zero)\n";
  AppendG38Numbers(program, job, setup, {false, EstimateProbingSeconds(job, plan.points, false)});
  program += ModalStateLine(setup.units);
  if (linuxCnc) {
    AppendLogOpen(program, setup.logPath);
    AppendG38Points(program, job, plan.points, "(LOG,#5061,#5062,#5063)\n");
    program += "(LOGCLOSE)\n";
  } else {
    AppendG38Points(program, job, plan.points, "");
  }
  AppendG38Ending(program, job);
  return program;
}

std::optional<ReprobeMerge> MergeReprobe(const ProbeWalk& walk, std::span<const Point3> scan,
                                         std::span<const Point3> again, const SuspectCheck& check,
                                         double tolerance, std::string& error) {
  const auto count = static_cast<std::int64_t>(walk.Walk().size());
  if (static_cast<std::int64_t>(scan.size()) != count) {
    error = "scan.csv does not hold one result a grid point.";
    return std::nullopt;
  }
  ReprobeMerge merge;
  merge.results.assign(scan.begin(), scan.end());
  int checks = 0;
  for (std::size_t n = 0; n < again.size(); ++n) {
    const Point3& result = again[n];
    // The walk step probed here: its commanded point within half a spacing.
    std::int64_t step = -1;
    for (std::int64_t k = 0; k < count && step < 0; ++k) {
      const WalkPoint point = walk.Point(k);
      if (walk.WithinHalfSpacing(result.x, result.y, point.x, point.y)) step = k;
    }
    std::string which = "Result ";
    AppendInteger(which, static_cast<std::int64_t>(n + 1));
    which += " (X";
    AppendFixed(which, result.x, kShownDecimals);
    which += " Y";
    AppendFixed(which, result.y, kShownDecimals);
    which += ")";
    if (step < 0 || !std::isfinite(result.z)) {
      error = which + " lies at no grid point of the job: probed for another grid or job.";
      return std::nullopt;
    }
    const WalkStep at = walk.Step(step);
    Point3& old = merge.results[static_cast<std::size_t>(step)];
    if (IsSuspect(check, at.column, at.row)) {
      old.z = result.z;
      merge.replaced.push_back(at);
      continue;
    }
    ++checks;
    const double difference = result.z - old.z;
    merge.checkDifference = std::max(merge.checkDifference, std::abs(difference));
    if (!(std::abs(difference) <= tolerance)) {
      error =
          which + ", " + PointName(at.column, at.row) + ", passed the check before and now lies ";
      AppendFixed(error, difference, kShownDecimals);
      error += " from its earlier result (";
      AppendFixed(error, old.z, kShownDecimals);
      error += " then, ";
      AppendFixed(error, result.z, kShownDecimals);
      error +=
          " now): Z zero is not where it was when the grid was probed (set again, or the "
          "machine restarted). Probe the whole grid again.";
      return std::nullopt;
    }
  }
  if (checks == 0) {
    error =
        "None of the results is at a point that passed the check: nothing shows that Z zero "
        "is where it was. Run the whole program written for probing again.";
    return std::nullopt;
  }
  return merge;
}

}  // namespace orvane
