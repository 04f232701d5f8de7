// OpenCNCPilot's height map (.hmap), and the two that share its XML: ioSender's .map
// (with a ZOffset) and GRBL-Plotter's .map. As .NET's XmlWriter writes them (indented:
// a byte order mark, CR LF, two blanks before each point, no line end after the last):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <heightmap MinX="0" MinY="0" MaxX="17" MaxY="17" SizeX="35" SizeY="35">
//     <point X="0" Y="0">-1.176</point>
//     ...
//   </heightmap>
//
// X and Y of a point are its column and row from 0; column i lies at
// MinX + i (MaxX - MinX) / (SizeX - 1). Points go column by column, and a point not
// probed is left out (a map never probed is `<heightmap ... />`). Numbers are .NET's
// shortest text with '.' as the decimal separator. ioSender writes ZOffset after SizeY;
// what it means is not documented, so a map whose ZOffset is not 0 is refused.
#pragma once

#include <string>
#include <string_view>

#include "maps/MapReading.h"

namespace orvane {

// `format` is what the map is taken for: the three share one layout.
MapReading ReadHeightmapXml(std::string_view text, MapFormat format);

// kIoSender adds ZOffset="0".
std::string WriteHeightmapXml(const GridMap& map, MapFormat format);

// True when `text` is such a map with a ZOffset attribute (ioSender's).
bool HasZOffset(std::string_view text);

}  // namespace orvane
