// Which of the preview files in the program folder show the program named in the path
// field. The files carry no name of their program, so the question is answered from
// what Run leaves: its "_RUN" program and DRAWNG.TMP, finished within moments of each
// other, neither older than the program itself.
#pragma once

#include <string>

#include "job/JobSettings.h"

namespace orvane {

// True when DRAWNG.TMP holds the compensated toolpath of the program at `programPath`:
// its "_RUN" output (where Run would write it now) and DRAWNG.TMP both exist, were
// written within kSameRunSeconds of each other, and the program has not changed since.
bool ModifiedToolpathBelongsTo(const JobSettings& job, const std::string& programPath);

inline constexpr double kSameRunSeconds = 2.0;

}  // namespace orvane
