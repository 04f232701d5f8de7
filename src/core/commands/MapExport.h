// Exporting the probe map as another tool's map file (maps/MapFiles.h), so that a map
// probed with Orvane serves the sender a machinist streams with.
#pragma once

#include <string>

#include "commands/CommandOutcome.h"
#include "job/JobSettings.h"
#include "maps/MapFormat.h"

namespace orvane {

// Writes the map in scan.csv, read by its record as Run reads it (commands/ProbeMapReading.h:
// the offsets added, the calibration taken off), to `path` as a file of `format`, laid out
// as that tool writes its own, with the format's own line ends whatever the system's.
// Fails as Run does when scan.csv cannot be read for the job, and when the format cannot
// hold the map (a Candle map of units not known, points too close for its digits), saying
// why; the file at `path` is then as it was. The report says in which units the numbers
// are, as most formats do not.
CommandOutcome ExportMapCommand(const JobSettings& job, MapFormat format, const std::string& path);

}  // namespace orvane
