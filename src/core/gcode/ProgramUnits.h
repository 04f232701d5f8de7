// The units a G-code program states for itself: G20 (inches) or G21 (millimetres),
// read outside comments, "G 21" and "G021" included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "probe/ProbeController.h"

namespace orvane {

// The units word on one line; the last one when a line holds both.
std::optional<ProbeUnits> UnitsStatedOnLine(std::string_view line);

struct UnitsStatement {
  ProbeUnits units = ProbeUnits::kMillimetres;
  std::int64_t line = 0;  // counting from 1
};

struct StatedUnits {
  std::optional<UnitsStatement> first;        // nullopt: the program states no units
  std::optional<UnitsStatement> conflicting;  // the first later statement of the other unit
};

// Reads the program at `path`. nullopt, with the system's reason in `error`, when the
// file cannot be read.
std::optional<StatedUnits> ReadStatedUnits(const std::string& path, std::string& error);

std::string_view UnitsWord(ProbeUnits units);  // "G20" or "G21"
std::string_view UnitsName(ProbeUnits units);  // "inch" or "mm"

}  // namespace orvane
