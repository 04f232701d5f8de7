// Compensates a program with the modal reading over a synthetic, non-flat surface laid
// over its extent, and judges the output against the input with LinuxCNC's rs274.
#pragma once

#include <string>

#include "job/JobState.h"

namespace orvane::testing {

struct ModalVerdict {
  bool refused = false;
  std::string refusal;      // "LINE N: reason" when refused
  bool inputRuns = false;   // rs274 read the input to its end
  bool outputRuns = false;  // rs274 read the output to its end
  bool followed = false;    // the output's path follows the input's
  std::string detail;       // why not, or the move counts
  std::string report;       // the reading's summary
};

// `seconds` bounds each rs274 run; `split` is where feed moves are cut; the output is
// kept as `outputCopy` when one is named.
ModalVerdict JudgeModalProgram(const std::string& programPath, int seconds = 60,
                               SplitRule split = kSplitFixed, const std::string& outputCopy = {});

}  // namespace orvane::testing
