// Importing a height map another tool made (maps/MapFiles.h: bCNC, Candle, OpenCNCPilot,
// ioSender, GRBL-Plotter, Universal Gcode Sender, LinuxCNC, cncjs, Mach): the map becomes
// scan.csv in the walk of Orvane's grid, with its record, so that Run reads it, and checks
// it, as a map Orvane probed.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/CommandOutcome.h"
#include "geom/LengthUnits.h"
#include "job/JobSettings.h"
#include "maps/MapFormat.h"

namespace orvane {

struct MapImportOptions {
  std::optional<MapFormat> format;   // as the operator names it; else told by the content
  std::optional<LengthUnits> units;  // the operator's, for a file that states none
  // Asked for the units when the file states none and none were given, `why` saying so;
  // nullopt: the operator cancelled. Without it such a file is refused.
  std::function<std::optional<LengthUnits>(std::string_view why)> askUnits;
};

// Reads the map file at `path` and writes scan.csv into the program folder, in the walk of
// the grid the map takes, with its record (scan.rec: the file, its format, its units as
// the file states them or as given, the area and points, no probe offset and no
// calibration, `now`). The earlier scan.csv is kept as scan.csv.orig and its record as
// scan.rec.orig. Refused, changing nothing, when the file cannot be read, is no map of
// a format Orvane reads or is damaged (the line and why), has points not probed, or its
// units are neither stated nor given (saying how to give them), or the units given are not
// those the file states. The report says what was taken into the job, that the heights
// are read as the surface, and for a Candle map that Z zero must be set where Candle's
// first probe touched, its heights being relative to that point. Once imported, the
// map's probe area and points are the outcome's changes: the front end takes them into
// its job, and saves them as Map's job is saved. The probe offsets and calibration stay
// the job's: an imported map is read without them.
CommandOutcome ImportMapFile(
    const JobSettings& job, const std::string& path, const MapImportOptions& options,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace orvane
