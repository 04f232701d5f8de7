// A height map as the tools exchange it, apart from any one tool's file: a regular grid
// of columns and rows in the file's units, a height at each grid point or none where the
// point was not probed, the units where the file states them, the format it came from
// and what its heights are measured from. Every reader fills one, every writer writes
// one, and the probe grid's walk (maps/MapWalk.h) turns it into scan.csv and back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "geom/LengthUnits.h"
#include "maps/MapFormat.h"

namespace orvane {

// Evenly spaced places along one axis: `count` of them from `first` to `last`.
struct MapAxis {
  double first = 0.0;  // of column (row) 0
  double last = 0.0;   // of the last column (row), above `first`
  int count = 0;       // 2 to kMaxGridPoints

  double Spacing() const { return (last - first) / (count - 1); }
  // The probe grid's walk sums the same way, so both place a column at the same X.
  double At(int index) const { return first + index * Spacing(); }
};

// Why `axis` cannot hold a grid's columns or rows, `name` ("X") naming it: ends not
// finite, the last not above the first (in a double: a width too small for the place),
// or a span too large for a double. nullopt when it can.
std::optional<std::string> AxisFault(const MapAxis& axis, const char* name);

// What a map's heights are measured from.
enum class MapZero {
  kWorkZero,    // the work's Z zero, as Orvane's own scan.csv
  kFirstProbe,  // the height where the tool's first probe touched (Candle)
};

struct MapPlace {
  double x = 0.0;
  double y = 0.0;
};

struct GridMap {
  std::optional<MapFormat> source;  // the file's format; none for a map Orvane probed
  MapAxis x;                        // the columns
  MapAxis y;                        // the rows
  // Column by column, each column's rows in turn; nullopt where the point was not probed.
  std::vector<std::optional<double>> heights;
  std::optional<LengthUnits> units;  // as the file states them; none when it does not
  MapZero zero = MapZero::kWorkZero;
  std::optional<MapPlace> firstProbe;  // where the first probe touched, for kFirstProbe

  std::optional<double>& at(int column, int row) { return heights[Index(column, row)]; }
  const std::optional<double>& at(int column, int row) const { return heights[Index(column, row)]; }

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(y.count) +
           static_cast<std::size_t>(row);
  }
};

// A map over the two axes with no point probed yet.
GridMap MakeGridMap(std::optional<MapFormat> source, const MapAxis& x, const MapAxis& y);

struct GridPoint {
  int column = 0;
  int row = 0;
};

// The points not probed, column by column.
std::vector<GridPoint> UnprobedPoints(const GridMap& map);
int ProbedCount(const GridMap& map);

// "column C, row R (X x Y y)", counted from 1, as reports name a grid point.
std::string DescribeGridPoint(const GridMap& map, const GridPoint& point);

// "N points were not probed: ..." with the first five named; empty when every point was.
std::string DescribeUnprobed(const GridMap& map);

}  // namespace orvane
