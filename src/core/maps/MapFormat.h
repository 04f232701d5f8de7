// The height-map formats of the other tools machinists probe with, each by the name the
// operator gives it (`--format NAME`) and the title Orvane shows.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orvane {

enum class MapFormat {
  kBcncProbe,     // bCNC's .probe: a header of three lines, then the points row by row
  kBcncXyz,       // bCNC's .xyz export: the same points without the header
  kCandle,        // Candle's .map, version 3 ("candle map v3" on its first line)
  kCandleOld,     // Candle 1.1's .map: no signature line, no origin, no probe feed
  kOpenCncPilot,  // OpenCNCPilot's .hmap (XML)
  kIoSender,      // ioSender's .map: OpenCNCPilot's XML with a ZOffset
  kGrblPlotter,   // GRBL-Plotter's .map: OpenCNCPilot's XML
  kUgs,           // Universal Gcode Sender's .xyz: "x y z" lines, X outer
  kLinuxCnc,      // LinuxCNC's PROBEOPEN log: nine columns, six decimals
  kCncjs,         // cncjs' autolevel probe file (cncjs-kt-ext): nine columns
  kMach,          // Mach3/4's probe log: X,Y,Z[,A,B,C]
};

struct MapFormatInfo {
  MapFormat format;
  std::string_view name;       // as `--format` takes it
  std::string_view title;      // as reports name it
  std::string_view extension;  // of the files the tool writes, with its dot
};

// Every format, in the order help texts list them.
std::span<const MapFormatInfo> MapFormats();

const MapFormatInfo& InfoOf(MapFormat format);

// The format `--format` names; nullopt for a name that is none of them.
std::optional<MapFormat> MapFormatNamed(std::string_view name);

}  // namespace orvane
