// The grid a list of probed points lies on, for the formats that list points one a line
// with their X and Y (bCNC, Universal Gcode Sender, LinuxCNC, cncjs, Mach): each point is
// placed by its coordinates, never by its place in the list, since every tool walks its
// grid its own way (X or Y first, serpentine or not).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "maps/MapReading.h"
#include "maps/MapRounding.h"

namespace orvane {

struct ListedPoint {
  WrittenNumber x;
  WrittenNumber y;
  double z = 0.0;
  std::int64_t line = 0;  // of the file, from 1
};

// The numbers of a line's fields; nullopt (why in `refusal`, at `line`) when a field is
// not a number.
std::optional<std::vector<WrittenNumber>> ReadNumbers(std::span<const std::string_view> fields,
                                                      std::int64_t line, MapRefusal& refusal);

// The evenly spaced grid of columns and rows the points lie on, with every point placed.
// Points lie on it when they lie within 1/100 of the grid spacing of a grid point along
// each axis (the jitter of a probe's servo or encoder; the height stays the one measured),
// or within one unit of their coordinates' last digit (`rounding` says which digit:
// 0.000001 for six decimals) where that is more, and never less than the noise of the
// writer's own sums. Each column (row) lies at the mean of its points. Refused, at the
// line at fault: no point,
// a coordinate or height not finite, a point given twice (both lines named), fewer than
// two or more than kMaxGridPoints columns or rows, columns or rows not evenly spaced.
// Grid points no line gives are left unprobed.
MapReading GridFromPoints(std::span<const ListedPoint> points, const NumberRounding& rounding,
                          MapFormat format);

// The same onto the grid of `map` that the file states (bCNC's header): refused when a
// point lies off it (farther than the same tolerance) or is given twice. `statedUnitX` and
// `statedUnitY` are the last-digit units of the numbers that state the grid.
MapReading PlaceOnGrid(std::span<const ListedPoint> points, GridMap map,
                       const NumberRounding& rounding, double statedUnitX, double statedUnitY);

}  // namespace orvane
