// Which probe map a run reads, in words: the one map of a job serves every program of it,
// whatever their units, and the operator should see which map that is.
#pragma once

#include <optional>
#include <string>

#include "commands/BrowseCommand.h"
#include "commands/ProbeMapReading.h"
#include "job/JobSettings.h"

namespace orvane {

// The map `map` is, by its record: its file or source, when it was made, its units.
// "probe map scan.csv of 2025-01-04T10:15:00Z, the results of /jobs/lid/AutoRun/lid_MAP.nc,
// in mm", or "probe map imported from /maps/bed.hmap (OpenCNCPilot height map) at
// 2025-01-04T10:15:00Z, in mm, read without probe offset and calibration". Empty without a
// record: the record note says how such a map is read.
std::string MapInUseNote(const ProbeMap& map);

// At Browse: the note saying the recorded map of `job` in the program folder is kept,
// when there is one and its probe area holds the cuts of the program at `pathText`, whose
// scan found `extent` (in the program's units: converted into the map's, as Run converts
// them). nullopt when there is no such map, its record is of another job, the cuts reach
// beyond it or the program changes units part-way: the area is then the operator's to
// choose, as always.
std::optional<std::string> MapKeptFor(const JobSettings& job, const std::string& pathText,
                                      const ProgramExtent& extent);

}  // namespace orvane
