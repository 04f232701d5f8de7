#include "maps/MapFormat.h"

#include <array>

namespace orvane {
namespace {

constexpr std::array<MapFormatInfo, 11> kFormats = {{
    {MapFormat::kBcncProbe, "bcnc", "bCNC probe file", ".probe"},
    {MapFormat::kBcncXyz, "bcnc-xyz", "bCNC XYZ export", ".xyz"},
    {MapFormat::kCandle, "candle", "Candle map (version 3)", ".map"},
    {MapFormat::kCandleOld, "candle-1.1", "Candle 1.1 map", ".map"},
    {MapFormat::kOpenCncPilot, "opencncpilot", "OpenCNCPilot height map", ".hmap"},
    {MapFormat::kIoSender, "iosender", "ioSender height map", ".map"},
    {MapFormat::kGrblPlotter, "grbl-plotter", "GRBL-Plotter height map", ".map"},
    {MapFormat::kUgs, "ugs", "Universal Gcode Sender mesh", ".xyz"},
    {MapFormat::kLinuxCnc, "linuxcnc", "LinuxCNC probe log", ".txt"},
    {MapFormat::kCncjs, "cncjs", "cncjs autolevel probe file", ".txt"},
    {MapFormat::kMach, "mach", "Mach3/4 probe log", ".txt"},
}};

}  // namespace

std::span<const MapFormatInfo> MapFormats() { return kFormats; }

const MapFormatInfo& InfoOf(MapFormat format) {
  for (const MapFormatInfo& info : kFormats) {
    if (info.format == format) return info;
  }
  return kFormats.front();  // not reached: every format has its line above
}

std::optional<MapFormat> MapFormatNamed(std::string_view name) {
  for (const MapFormatInfo& info : kFormats) {
    if (info.name == name) return info.format;
  }
  return std::nullopt;
}

}  // namespace orvane
