// The worked example that the command tests share: a 4 x 4 grid over 10..40 by 5..35,
// the probe 1.5 right of and 2 behind the spindle, calibration 1, the probe area the
// G-code's extent (LidExtent, Z -1 to 0), outputs in the program folder itself. Read the strict way
// and split into fixed pieces, the original behaviour whose figures these tests pin down.
#pragma once

#include <string>

#include "commands/BrowseCommand.h"
#include "job/JobSettings.h"

namespace orvane::testing {

inline JobSettings MakeLidJob(const std::string& programDir) {
  JobSettings job = MakeStartJob(programDir);
  job.xStart = 10;
  job.yStart = 5;
  job.xEnd = 40;
  job.yEnd = 35;
  job.xOffset = 1.5;
  job.yOffset = -2;
  job.probeClearance = 2;
  job.probeCalibration = 1;
  job.autoRun = false;
  job.reading = Reading::kStrict;
  job.splitRule = SplitRule::kFixed;
  return job;
}

// The extent of the lid's program: the probe area, Z -1 to 0, its cuts reaching all of it
// from the first one at Z -1.
inline ProgramExtent LidExtent() {
  return {{10, 5, -1}, {40, 35, 0}, {10, 5, -1}, {40, 35, 0}, -1.0, true};
}

}  // namespace orvane::testing
