// Random G-code programs of the kinds CAM posts and people write, meant to be run by
// LinuxCNC's rs274 to their end: for judging a reading of G-code against the
// interpreter. A program holds modal motion with partial words, G91 sections, arcs by
// centre (G91.1 and G90.1) and by R of both signs, full circles, turns and helices,
// G18/G19 arcs, drilling cycles (G98/G99, L repeats, G91), G53 and G28/G30 moves, tool
// changes, G20 or G21 at the start, comments, block numbers, lower case and `%`; offsets
// the program sets where the tool stands (G92, G52, G10 L20, G92.1, G92.2, G92.3), arcs
// ending a few units of the last decimal from their start, moves across after a return
// home; and now and then a number with an exponent, which rs274 stops on and every reading
// must refuse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::testing {

// The program of `seed`: the same text for the same seed with every standard library
// (only the engine's raw output is used, never the standard distributions, whose
// results differ between libraries).
std::string RandomProgram(std::uint64_t seed);

// True when `program` holds a number with an exponent ("X12.5E0") outside its comments.
bool HoldsAnExponent(std::string_view program);

}  // namespace orvane::testing
