// The units a G-code program states for itself: G20 (inches) or G21 (millimetres), read
// outside comments, "G 21" and "G021" included. Nothing is ever converted: the probing
// programs are written in the program's own units, and the operator is told which.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geom/LengthUnits.h"
#include "words/Block.h"

namespace orvane {

struct UnitsStatement {
  LengthUnits units = LengthUnits::kMillimetres;
  std::int64_t line = 0;  // counting from 1
};

struct StatedUnits {
  std::optional<UnitsStatement> first;        // nullopt: the program states no units
  std::optional<UnitsStatement> conflicting;  // the first later statement of the other unit
};

// Reads the program at `path`. nullopt, with the system's reason in `error`, when the
// file cannot be read.
std::optional<StatedUnits> ReadStatedUnits(const std::string& path, std::string& error);

std::string_view UnitsWord(LengthUnits units);  // "G20" or "G21"
std::string_view UnitsName(LengthUnits units);  // "inch" or "mm"

// What a whole program states, for the status line. Not a length unit: a program may
// state none, or both one after the other, and the line says so.
enum class ProgramUnits { kUnstated, kInches, kMillimetres, kBoth };

// Watches the raw lines of a program, as they are read, for G20 and G21.
class UnitsWatcher {
 public:
  void See(std::string_view line);
  ProgramUnits units() const;

 private:
  Block block_;  // the line being watched
  bool inches_ = false;
  bool millimetres_ = false;
};

}  // namespace orvane
