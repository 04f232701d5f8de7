// Height maps of every format Orvane reads and writes: which format a file is in, told
// by its content, and the reader and writer of each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "maps/MapReading.h"

namespace orvane {

// The format of `text`, told by its first lines (numbers, but for the first two): XML (ioSender's
// when its <heightmap> has a ZOffset), "candle map v..." (Candle), ';' between numbers
// (Candle 1.1), bCNC's probe file header (three lines of three numbers, the first two ending in
// counts, then an empty line: cncjs' loader would take them for points), ',' between numbers
// (Mach), nine numbers a line (LinuxCNC, or cncjs when the last six are a bare "0"), three numbers
// a line (bCNC's XYZ export when X changes first or rows are parted by empty lines, Universal Gcode
// Sender's mesh otherwise). `fileName` tells apart only the two formats with one layout:
// OpenCNCPilot's ".hmap" from GRBL-Plotter's ".map". nullopt, with why in `refusal`, for text of no
// such format.
std::optional<MapFormat> RecogniseMapFormat(std::string_view text, std::string_view fileName,
                                            MapRefusal& refusal);

// `text` read as `format`.
MapReading ReadMapAs(std::string_view text, MapFormat format);

// `text` read as the format given (`--format`), or as the one its content shows.
MapReading ReadMap(std::string_view text, std::string_view fileName,
                   std::optional<MapFormat> format);

struct MapWriting {
  std::optional<std::string> text;  // the file's bytes, its line ends the format's own
  std::string refusal;              // why the map was not written, when it was not
};

// `map` as a file of `format`, laid out as the tool writes its own, its numbers in the
// map's own units (a Candle map's in millimetres, as Candle's are). The text is read
// back before it is given out: a map the format cannot hold (its numbers too few digits
// to tell the columns apart, points not probed where the format has no way to say so, a
// Candle map without units) is refused, saying what would change.
MapWriting WriteMap(const GridMap& map, MapFormat format);

}  // namespace orvane
