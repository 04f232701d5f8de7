// The map's record (probing/MapRecord.h) of a live probing run that completed: the map
// the grbl program probed (its units, grid, offsets, calibration and sizes, as Map records
// them) and what the run saw (the port, grbl's banner, the work offset and system, how the
// zero was known, the times, where a resumed run began, the first point and its repeat).
// Run reads the map by it as it reads any recorded map.
#pragma once

#include "job/JobSettings.h"
#include "machine/GrblProbeRun.h"
#include "probing/G38ProbeProgram.h"
#include "probing/MapRecord.h"

namespace orvane {

// `job` has its sizes in the program's units, as the run probed with them.
MapRecord RecordOfProbeRun(const JobSettings& job, const G38ProbeSetup& setup,
                           const ProbeRunResult& run);

}  // namespace orvane
