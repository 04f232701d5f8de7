// bCNC's probe file (.probe) and its XYZ export, as its Probe class saves and loads them:
//
//   xmin xmax xn          (each number as Python's "{:g}" writes it, the counts as "%d")
//   ymin ymax yn
//   zmin zmax feed        (its probing depth, clearance and feed)
//   (two empty lines)
//   x y z                 one line a point, rows of constant Y from ymin, X rising along
//   ...                   each, and an empty line after every row
//
// The XYZ export is the same points without the three header lines. bCNC's loader skips
// empty lines and places each point at the grid point nearest its X and Y. No file bCNC
// wrote could be found: the layout is that of its save and load code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "maps/MapReading.h"

namespace orvane {

MapReading ReadBcncProbe(std::string_view text);
MapReading ReadBcncXyz(std::string_view text);

// A probe file holds every point of its grid: nullopt (why in `refusal`) for a map with
// points not probed.
std::optional<std::string> WriteBcncProbe(const GridMap& map, std::string& refusal);
// The points not probed are left out.
std::string WriteBcncXyz(const GridMap& map);

// True when `text` starts as a probe file does: three lines of three numbers, the counts
// of the first two whole, and an empty line. (A point list's first lines are points.)
bool LooksLikeBcncProbe(std::string_view text);

}  // namespace orvane
