// What a command changed of the job: it returns the changes in its outcome, and the front
// end that started it keeps them in its job (and saves them when it saves the settings).
// A command never edits the job it was given.
#pragma once

#include <optional>

#include "geom/LengthUnits.h"
#include "job/JobSettings.h"

namespace orvane {

struct JobChanges {
  // Browse: the program's extent taken as the probe area; a map imported from another
  // tool: the area of the grid it was read into.
  std::optional<ProbeArea> area;
  std::optional<GridPoints> points;  // a map imported: the counts of its grid
  // Browse: the modal reading, taken for a program that the strict reading leaves moves
  // of uncompensated.
  std::optional<Reading> reading;
  std::optional<double> calibration;  // fitted to the controller (commands/JobAssembly.h)
  // Map: the job did not know the units of its probing sizes, and the probing program
  // used them in these: they are these units' sizes from now on (job/ProbingSizes.h),
  // and the next program in other units converts them.
  std::optional<LengthUnits> sizesUnits;

  bool empty() const { return !area && !points && !reading && !calibration && !sizesUnits; }
};

// Makes `changes` in `job`: the front end's own job, which keeps them.
void TakeChanges(JobSettings& job, const JobChanges& changes);

}  // namespace orvane
