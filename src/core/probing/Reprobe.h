// Probing suspect points again: a program that visits only them, with two points that
// passed the check, and the import of its results into scan.csv. The two points tell
// whether Z zero is still where it was when the grid was probed; if it is not, the new
// heights cannot stand beside the old ones.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "job/JobSettings.h"
#include "probing/G38ProbeProgram.h"
#include "probing/ProbeWalk.h"
#include "surface/SuspectPoints.h"

namespace orvane {

struct ReprobePlan {
  std::vector<WalkPoint> points;  // in the walk's order
  std::vector<WalkPoint> checks;  // the points among them that passed, at most two
};

// The suspects of `check`, and the first and the last point of the job's walk that passed.
ReprobePlan PlanReprobe(const ProbeWalk& walk, const SuspectCheck& check);

// The program that probes the plan's points, for LinuxCNC (its log commands writing to
// `setup.logPath`) or grbl.
std::string FormatReprobeProgram(const JobSettings& job, const G38ProbeSetup& setup,
                                 ProbeController controller, const ReprobePlan& plan);

struct ReprobeMerge {
  std::vector<Point3> results;     // scan.csv's lines with the suspects' new results
  std::vector<WalkStep> replaced;  // the grid points that took a new result
  // The largest difference of a check point from its earlier result.
  double checkDifference = 0.0;
};

// Puts the results probed again into `scan` (scan.csv's lines, the order of `walk`, the
// job's). Each new result is matched to the grid point it was probed at (within half a
// spacing); the
// ones at points that passed the check must agree with their earlier results within
// `tolerance`, and at least one must be there. nullopt, with the reason in `error`, when
// a result matches no grid point, or the check points disagree or are missing.
std::optional<ReprobeMerge> MergeReprobe(const ProbeWalk& walk, std::span<const Point3> scan,
                                         std::span<const Point3> again, const SuspectCheck& check,
                                         double tolerance, std::string& error);

}  // namespace orvane
