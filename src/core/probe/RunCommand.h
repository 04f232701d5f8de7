// Run: reads scan.csv into the probe grid, writes the probe points for the preview, and
// writes the compensated "_RUN" program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "job/CommandUi.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"

namespace orvane {

// One result line of scan.csv: X, Y and Z as the controller reported them. nullopt when
// the line lacks the first field, the second, or anything for the third.
std::optional<Point3> ParseProbeResultLine(std::string_view line);

struct RunOutcome {
  bool succeeded = false;  // false: a message was shown
  std::uint64_t uncompensatedMoves = 0;
  std::string modalReport;  // the modal reading's summary, one finding a line
};

// The Run command.
RunOutcome RunCommand(JobState& job, CommandUi& ui, SegmentWriter& segments);

}  // namespace orvane
