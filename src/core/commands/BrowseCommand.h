// Loading a G-code program: one pass that finds the extent of its toolpath, writes the
// toolpath as straight pieces for the preview, and offers the extent as the probe area.
#pragma once

#include <string>
#include <system_error>

#include "commands/CommandUi.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "text/TextLineReader.h"

namespace orvane {

// Reads `input` to its end: the extent into job.gcodeMin/gcodeMax (an axis no line
// gives ends at 0), feed moves and arcs as pieces into `segments`; then asks whether to
// adopt the extent as the probe area when they differ, and refreshes the controls.
void ScanGCodeBounds(TextLineReader& input, JobState& job, CommandUi& ui, SegmentWriter& segments);

// True when a corner of the probe area lies more than 0.001 from the G-code extent in X
// or Y: the commands then ask before they go on.
bool ProbeAreaDiffersFromExtent(const JobState& job);

// "the probe area X a to b, Y c to d differs from the program's extent X e to f, Y g to
// h", for the message of a command that did not go on.
std::string DescribeAreaAgainstExtent(const JobState& job);

// Browse once a file was chosen: opens `path`, writes DRAWOG.TMP in the program folder
// from a full scan, finishes it with the extent, and reports what it read. The reading's
// progress goes to ui.Progress. False, with nothing changed, when the file cannot be
// opened (the system's reason in `error` when given) or the operator cancelled the scan.
bool ScanProgramFile(const std::string& path, JobState& job, CommandUi& ui, SegmentWriter& segments,
                     std::error_code* error = nullptr);

}  // namespace orvane
