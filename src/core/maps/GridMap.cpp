#include "maps/GridMap.h"

#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

// Points named in a report before the rest are only counted, as with suspect points.
constexpr std::size_t kNamedPoints = 5;

}  // namespace

std::optional<std::string> AxisFault(const MapAxis& axis, const char* name) {
  const std::string axisName(name);
  if (!std::isfinite(axis.first) || !std::isfinite(axis.last)) {
    return "the grid's " + axisName + " is too large for a number";
  }
  if (!(axis.last > axis.first)) {
    return "the grid's last " + axisName + " is not above its first";
  }
  if (!std::isfinite(axis.last - axis.first)) {
    return "the grid spans more " + axisName + " than a number holds";
  }
  return std::nullopt;
}

GridMap MakeGridMap(std::optional<MapFormat> source, const MapAxis& x, const MapAxis& y) {
  GridMap map;
  map.source = source;
  map.x = x;
  map.y = y;
  map.heights.assign(static_cast<std::size_t>(x.count) * static_cast<std::size_t>(y.count),
                     std::nullopt);
  return map;
}

std::vector<GridPoint> UnprobedPoints(const GridMap& map) {
  std::vector<GridPoint> points;
  for (int column = 0; column < map.x.count; ++column) {
    for (int row = 0; row < map.y.count; ++row) {
      if (!map.at(column, row)) points.push_back({column, row});
    }
  }
  return points;
}

int ProbedCount(const GridMap& map) {
  int count = 0;
  for (const std::optional<double>& height : map.heights) count += height ? 1 : 0;
  return count;
}

std::string DescribeGridPoint(const GridMap& map, const GridPoint& point) {
  std::string text = "column ";
  AppendInteger(text, point.column + 1);
  text += ", row ";
  AppendInteger(text, point.row + 1);
  text += " (X ";
  AppendFixed(text, map.x.At(point.column), kShownDecimals);
  text += " Y ";
  AppendFixed(text, map.y.At(point.row), kShownDecimals);
  text += ")";
  return text;
}

std::string DescribeUnprobed(const GridMap& map) {
  const std::vector<GridPoint> unprobed = UnprobedPoints(map);
  if (unprobed.empty()) return {};
  std::string text;
  AppendInteger(text, static_cast<std::int64_t>(unprobed.size()));
  text += unprobed.size() == 1 ? " point was not probed: " : " points were not probed: ";
  for (std::size_t i = 0; i < unprobed.size() && i < kNamedPoints; ++i) {
    if (i > 0) text += "; ";
    text += DescribeGridPoint(map, unprobed[i]);
  }
  if (unprobed.size() > kNamedPoints) text += "; ...";
  return text;
}

}  // namespace orvane
