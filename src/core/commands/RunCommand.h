// Run: reads scan.csv into the probe grid, writes the probe points for the preview, and
// writes the compensated "_RUN" program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/CommandUi.h"
#include "compensate/Compensator.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "surface/HeightMap.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

// One result line of scan.csv: X, Y and Z as the controller reported them. nullopt when
// the line lacks the first field, the second, or anything for the third, or when a field
// does not start with a number; `problem`, when given, says which.
std::optional<Point3> ParseProbeResultLine(std::string_view line, std::string* problem = nullptr);

struct RunOutcome {
  bool succeeded = false;  // false: a message was shown, or the operator cancelled
  // Lines that sent the machine somewhere without following the surface.
  std::uint64_t uncompensatedMoves = 0;
  std::string report;  // what was compensated, copied and why, one finding a line
};

// The Run command. Every result in scan.csv must be a number and lie within half a grid
// spacing of the grid point the probing program visits at its line; otherwise nothing
// changes. A program written with moves copied without compensation brings a warning. The reading
// of the G-code program reports its progress to ui.Progress; cancelled there, Run writes nothing
// and keeps every earlier file.
RunOutcome RunCommand(JobState& job, CommandUi& ui, SegmentWriter& segments);

// The compensated writer's whole pass, asking nothing: reads `input` the job's way
// (strict or modal) and writes it to `output` over `heights`, the compensated feed pieces
// to `segments`. The modal reading's program starts with the marker comment naming the
// job's scan.csv. The report says what was compensated, copied or refused.
CompensationReport WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobState& job, const HeightMap& heights,
                                         SegmentWriter& segments);

}  // namespace orvane
