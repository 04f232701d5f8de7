// Loading a G-code program: one pass that finds the extent of its toolpath, writes the
// toolpath as straight pieces for the preview, and offers the extent as the probe area.
#pragma once

#include <optional>
#include <string>

#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "text/TextLineReader.h"

namespace orvane {

// Reads `input` to its end: the extent into job.gcodeMin/gcodeMax (an axis no line
// gives ends at 0), feed moves and arcs as pieces into `segments`; then asks whether to
// adopt the extent as the probe area when they differ. Returns where the reading refused
// the program, if it did (such a program's extent is never offered as the area).
std::optional<Refusal> ScanGCodeBounds(TextLineReader& input, JobState& job, CommandUi& ui,
                                       SegmentWriter& segments);

// True when a corner of the probe area lies more than 0.001 from the G-code extent in X
// or Y: the commands then ask before they go on.
bool ProbeAreaDiffersFromExtent(const JobState& job);

// "the probe area X a to b, Y c to d differs from the program's extent X e to f, Y g to
// h", for the message of a command that did not go on.
std::string DescribeAreaAgainstExtent(const JobState& job);

// What Browse did. `read` once the program was read to its end: its extent is then in
// the job and its toolpath in DRAWOG.TMP, a refused program's too. The outcome succeeds
// only when the program was read and the reading took every line; its status says what
// was read (or that the scan was cancelled).
struct ProgramScan {
  bool read = false;
  CommandOutcome outcome;
};

// Browse once a file was chosen: opens `path`, writes DRAWOG.TMP in the program folder
// from a full scan and finishes it with the extent. The reading's progress goes to
// ui.Progress. Nothing changes when the file cannot be opened (the failure says why) or
// the operator cancelled the scan; a strict job whose program the modal reading would
// take is offered that reading, which then stays in the job.
ProgramScan ScanProgramFile(const std::string& path, JobState& job, CommandUi& ui,
                            SegmentWriter& segments);

}  // namespace orvane
