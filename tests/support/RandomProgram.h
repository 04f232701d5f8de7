// Random G-code programs of the kinds CAM posts and people write, meant to be run by
// LinuxCNC's rs274 to their end: for judging a reading of G-code against the
// interpreter. A program holds modal motion with partial words, G91 sections, arcs by
// centre (G91.1 and G90.1) and by R of both signs, full circles, turns and helices,
// G18/G19 arcs, drilling cycles (G98/G99, L repeats, G91), G53 and G28/G30 moves, tool
// changes, G20 or G21 at the start, comments, block numbers, lower case and `%`.
#pragma once

#include <cstdint>
#include <string>

namespace orvane::testing {

// The program of `seed`: the same text for the same seed with every standard library
// (only the engine's raw output is used, never the standard distributions, whose
// results differ between libraries).
std::string RandomProgram(std::uint64_t seed);

}  // namespace orvane::testing
