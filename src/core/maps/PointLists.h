// The formats that list the probed points one a line: Universal Gcode Sender's mesh
// (.xyz), LinuxCNC's PROBEOPEN log and cncjs' autolevel probe file (nine columns), and
// Mach3/4's probe log (X,Y,Z[,A,B,C]). None of them states a grid, its units or which
// points are missing: the grid is the one the points lie on (maps/PointGrid.h).
//
// The layouts, as the tools' writers and the samples show them:
// - Universal Gcode Sender (its AutoLeveler's save): `x + " " + y + " " + z + "\n"` in
//   Java's Double.toString, X the outer loop and Y the inner; no header.
// - LinuxCNC: the probing program's `(PROBEOPEN file)` logs "%f %f %f %f %f %f %f %f %f\n"
//   (x y z a b c u v w, six decimals) at each probe, in the order it probed.
// - cncjs' autolevel extension (cncjs-kt-ext's autolevel.js): `${x} ${y} ${z} 0 0 0 0 0 0\n`
//   in JavaScript's number text, rows of constant Y, X rising along each.
// - Mach3/4: one "X,Y,Z" (or "X,Y,Z,A,B,C") line a probe; no sample was found, so what
//   Orvane writes is the plainest such file: four decimals, CR LF as a Windows program's.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/MapText.h"
#include "maps/PointGrid.h"

namespace orvane {

struct PointLineLayout {
  char separator = ' ';              // ' ': blanks between fields; else that character
  std::span<const int> fieldCounts;  // how many fields a line may hold; X, Y, Z first
  std::string_view fields;           // the fields in words, for refusals ("x y z a b c u v w")
  std::string_view title;            // the format in words, for refusals
};

// One point from each line of `lines` that is not blank. nullopt, with the line and why
// in `refusal`, for a line with another number of fields or a field that is not a number.
std::optional<std::vector<ListedPoint>> ReadPointLines(std::span<const TextLine> lines,
                                                       const PointLineLayout& layout,
                                                       MapRefusal& refusal);

MapReading ReadUgsMesh(std::string_view text);
MapReading ReadLinuxCncLog(std::string_view text);
MapReading ReadCncjsProbeFile(std::string_view text);
MapReading ReadMachLog(std::string_view text);

// Every probed point of `map`; the points not probed are left out.
std::string WriteUgsMesh(const GridMap& map);
std::string WriteLinuxCncLog(const GridMap& map);  // serpentine rows, as the sample's program
std::string WriteCncjsProbeFile(const GridMap& map);
std::string WriteMachLog(const GridMap& map);

}  // namespace orvane
