// Compensates a program with the modal reading (or the strict one) over a synthetic, non-flat
// surface laid over its extent, and judges the output against the input with LinuxCNC's rs274.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gcode/ProgramReading.h"
#include "support/Rs274Edits.h"

#include "job/JobSettings.h"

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

// How a program is judged: the reading and the split it is compensated with, what is done
// to the input and the output alike before rs274 reads them (never to what the reading
// reads), and where a copy of the output is kept (none when empty).
struct JudgeOptions {
  Reading reading = Reading::kModal;
  SplitRule split = SplitRule::kSurface;
  std::vector<Rs274Edit> forRs274;
  std::string outputCopy;
};

// The output lines one input move wrote, counted from 0 (first .. end - 1), and the
// move's line.
struct MoveOutput {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  std::int64_t line = 0;
};

// The first place where the lines of one of `moves` go straight up or down: two G1 lines
// one after the other at the same X and Y, at another Z. Empty when there is none.
std::string FindVerticalStep(const std::string& output, const std::vector<MoveOutput>& moves);

// `seconds` bounds each rs274 run.
ModalVerdict JudgeProgram(const std::string& programPath, int seconds, const JudgeOptions& options);

// The modal reading and the surface split, the defaults.
ModalVerdict JudgeModalProgram(const std::string& programPath, int seconds = 60,
                               const std::vector<Rs274Edit>& forRs274 = {});

}  // namespace orvane::testing
