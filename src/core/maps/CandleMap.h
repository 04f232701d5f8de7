// Candle's height map (.map), as its saveHeightMap writes it, ';' between the fields of
// a line and CR LF after each:
//
//   candle map v3                            (version 3 only)
//   borderX;borderY;borderWidth;borderHeight (the fields' text: two decimals)
//   originX;originY                          (version 3 only: where the first probe touched)
//   pointsX;pointsY;zBottom;zTop;probeFeed   (version 3; Candle 1.1 has no probe feed)
//   interpolationType;stepX;stepY
//   pointsY lines, row 0 at borderY first, each holding that row's pointsX heights from
//   borderX on, "nan" where a point was not probed
//
// Heights are millimetres and relative to the first probe: Candle takes the first
// probe's height off every point. A Candle 1.1 map (one sample, typed into a bug report)
// has its first probe at the grid's first point; no version 3 file was found, so that
// layout is the one of Candle's save and load code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "maps/MapReading.h"

namespace orvane {

inline constexpr std::string_view kCandleSignature = "candle map v3";
// What every signed Candle map starts with, a version number following.
inline constexpr std::string_view kCandleSignatureStart = "candle map v";

MapReading ReadCandleMap(std::string_view text);     // version 3
MapReading ReadCandleOldMap(std::string_view text);  // Candle 1.1

// The map in millimetres (an inch map converted), its heights taken relative to its
// first point's, as Candle's are; nullopt (why in `refusal`) when its units are not
// known or its first point was not probed.
std::optional<std::string> WriteCandleMap(const GridMap& map, std::string& refusal);
std::optional<std::string> WriteCandleOldMap(const GridMap& map, std::string& refusal);

// `map` as a Candle map holds it: millimetres, heights less the first point's (which
// Candle probes first); nullopt (why in `refusal`) as for the writers.
std::optional<GridMap> AsCandleHolds(const GridMap& map, std::string& refusal);

}  // namespace orvane
