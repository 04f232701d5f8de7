// Compensates a program with the modal reading (or the strict one) over a synthetic, non-flat
// surface laid over its extent, and judges the output against the input with LinuxCNC's rs274.
#pragma once

#include <string>
#include <vector>

#include "gcode/ProgramReading.h"
#include "support/Rs274Edits.h"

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

// `seconds` bounds each rs274 run. `forRs274` is applied, in order, to the input and to
// the output alike before rs274 reads them (never to what the reading reads).
ModalVerdict JudgeModalProgram(const std::string& programPath, int seconds = 60,
                               const std::vector<Rs274Edit>& forRs274 = {});

// The same with either reading.
ModalVerdict JudgeProgram(const std::string& programPath, Reading reading, int seconds = 60,
                          const std::vector<Rs274Edit>& forRs274 = {});

}  // namespace orvane::testing
