// Run: reads scan.csv into a probed surface, writes the probe points for the preview, and
// writes the compensated "_RUN" program over the surface.
#pragma once

#include <optional>
#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "commands/ZeroAt.h"
#include "compensate/Compensator.h"
#include "geom/LengthUnits.h"
#include "job/JobSettings.h"
#include "preview/SegmentFile.h"
#include "probing/ScanResults.h"
#include "surface/HeightMap.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

// The Run command, for the G-code program that `pathText` names, whose scan found
// `extent`: reads scan.csv into a probed surface by its record (see ReadProbeMap:
// otherwise nothing changes; a program in other units than the map is converted, and the
// report says so), checks the results (see
// CheckScanBeforeRun: declined, nothing is written), writes the probe points
// for the preview, and the compensated "_RUN" program. The outcome holds the surface once
// it was read, whether or not Run went on to write. Succeeds with the file written,
// the status line (whose time leaves out the time the operator took to answer) and the report; a
// program written with moves copied without compensation brings a warning. The reading of the
// G-code program reports its progress to ui.Progress; cancelled there, Run writes nothing and keeps
// every earlier file. The report and the status line say which map was read (MapInUseNote).
// With `zeroAt` (a new tool's Z zero, commands/ZeroAt.h) the map is shifted for this run so
// that its height there is 0, after the checks and before anything is written, and the
// outcome's surface is the shifted one the program followed; a place outside the probed
// area fails before any question.
CommandOutcome RunCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, CommandUi& ui, SegmentWriter& segments,
                          std::optional<ZeroPlace> zeroAt = std::nullopt);

// The compensated writer's whole pass, asking nothing: reads `input` the job's way
// (strict or modal) and writes it to `output` over `heights`, the compensated feed pieces
// to `segments`. `mapUnits`, when given, are the probe map's (its record's): each move is
// looked up in them and written in the units in force at its line. The modal reading's
// program starts with the marker comment naming the job's scan.csv, `scanFile`, and, with
// `ranLanguage` (a reading before found LinuxCNC's language in the program), a note that
// the program is written as it ran. The report says what was compensated, copied or
// refused.
CompensationReport WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobSettings& job, const HeightMap& heights,
                                         SegmentWriter& segments, std::string_view scanFile,
                                         std::optional<LengthUnits> mapUnits = std::nullopt,
                                         bool ranLanguage = false);

}  // namespace orvane
