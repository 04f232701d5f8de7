// What reading a height map gives: the map, or why the file was refused and at which
// of its lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "maps/GridMap.h"

namespace orvane {

struct MapRefusal {
  std::int64_t line = 0;  // of the file, from 1; 0 when the file as a whole is at fault
  std::string reason;
};

// "line N: reason", or the reason alone for the file as a whole.
std::string MapRefusalText(const MapRefusal& refusal);

struct MapReading {
  std::optional<GridMap> map;  // set when the file was read
  MapRefusal refusal;          // why not, when it was not
};

inline MapReading Refused(std::int64_t line, std::string reason) {
  return MapReading{std::nullopt, MapRefusal{line, std::move(reason)}};
}

}  // namespace orvane
