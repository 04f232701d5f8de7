#include "maps/CandleMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/JobSettings.h"
#include "maps/MapNumbers.h"
#include "maps/MapText.h"
#include "maps/PointGrid.h"
#include "text/Number.h"

namespace orvane {
namespace {

// Candle's fields show the border and the probing heights with two decimals; its heights
// are Qt's doubles in full (17 significant digits), which read back exactly.
constexpr int kFieldDecimals = 2;
constexpr int kHeightDigits = 17;

// What Orvane writes where Candle keeps its own settings: its default probing heights,
// Orvane's probe feed, bicubic interpolation over at least the 20 x 20 points of
// Candle's default (never fewer than the probe grid's).
constexpr std::string_view kProbingHeights = "-1.00;1.00";
constexpr std::string_view kProbeFeed = "10";
constexpr int kBicubic = 0;
constexpr int kInterpolationPoints = 20;

constexpr std::string_view kLineEnd = "\r\n";

struct Layout {
  bool version3 = true;
  MapFormat format = MapFormat::kCandle;
};

bool IsNotANumber(std::string_view field) {
  return field.size() == 3 && (field[0] == 'n' || field[0] == 'N') &&
         (field[1] == 'a' || field[1] == 'A') && (field[2] == 'n' || field[2] == 'N');
}

// The numbers of a header line, `count` of them; nullopt with why in `refusal`.
std::optional<std::vector<WrittenNumber>> HeaderNumbers(const std::vector<TextLine>& lines,
                                                        std::size_t index, std::size_t count,
                                                        std::string_view fields,
                                                        MapRefusal& refusal) {
  if (index >= lines.size()) {
    refusal = {0, "the file ends before its " + std::string(fields) + " line"};
    return std::nullopt;
  }
  const TextLine& line = lines[index];
  const std::vector<std::string_view> parts = SeparatedFields(line.text, ';');
  if (parts.size() != count) {
    refusal = {line.number, std::to_string(parts.size()) + " fields where Candle writes " +
                                std::to_string(count) + " (" + std::string(fields) + ")"};
    return std::nullopt;
  }
  return ReadNumbers(parts, line.number, refusal);
}

std::optional<int> PointCount(const WrittenNumber& number, std::int64_t line, const char* name,
                              MapRefusal& refusal) {
  const bool whole = number.value == std::floor(number.value);
  if (whole && number.value >= 2 && number.value <= kMaxGridPoints) {
    return static_cast<int>(number.value);
  }
  const std::string shown = Shown(number.value);
  refusal = {line, std::string(name) + " " + shown + " is not a count of points from 2 to " +
                       std::to_string(kMaxGridPoints) + ", as Orvane's grid holds"};
  return std::nullopt;
}

MapReading ReadCandle(std::string_view text, const Layout& layout) {
  const std::vector<TextLine> lines = SplitLines(text);
  std::size_t next = 0;
  MapRefusal refusal;
  if (layout.version3) {
    const std::string_view first = lines.empty() ? std::string_view() : TrimBlanks(lines[0].text);
    if (first != kCandleSignature) {
      if (first.starts_with(kCandleSignatureStart)) {
        return Refused(1, "a Candle map of version " +
                              QuotedField(first.substr(kCandleSignatureStart.size())) +
                              ", whose layout is not known; Orvane reads version 3 and "
                              "Candle 1.1's maps");
      }
      return Refused(1, "a Candle map starts with \"" + std::string(kCandleSignature) + "\"");
    }
    next = 1;
  }
  const auto border =
      HeaderNumbers(lines, next++, 4, "borderX;borderY;borderWidth;borderHeight", refusal);
  if (!border) return {std::nullopt, refusal};
  const std::int64_t borderLine = lines[next - 1].number;
  std::optional<std::vector<WrittenNumber>> origin;
  if (layout.version3) {
    origin = HeaderNumbers(lines, next++, 2, "originX;originY", refusal);
    if (!origin) return {std::nullopt, refusal};
  }
  const auto grid =
      layout.version3
          ? HeaderNumbers(lines, next++, 5, "pointsX;pointsY;zBottom;zTop;probeFeed", refusal)
          : HeaderNumbers(lines, next++, 4, "pointsX;pointsY;zBottom;zTop", refusal);
  if (!grid) return {std::nullopt, refusal};
  const std::int64_t gridLine = lines[next - 1].number;
  if (!HeaderNumbers(lines, next++, 3, "interpolationType;stepX;stepY", refusal)) {
    return {std::nullopt, refusal};
  }

  const std::optional<int> columns = PointCount((*grid)[0], gridLine, "pointsX", refusal);
  if (!columns) return {std::nullopt, refusal};
  const std::optional<int> rows = PointCount((*grid)[1], gridLine, "pointsY", refusal);
  if (!rows) return {std::nullopt, refusal};
  const double x = (*border)[0].value;
  const double y = (*border)[1].value;
  const double width = (*border)[2].value;
  const double height = (*border)[3].value;
  for (double value : {x, y, width, height}) {
    if (!std::isfinite(value))
      return Refused(borderLine, "a border field is too large for a number");
  }
  if (!(width > 0) || !(height > 0)) {
    return Refused(borderLine, "the border's width and height must be above 0");
  }
  const MapAxis xAxis{x, x + width, *columns};
  const MapAxis yAxis{y, y + height, *rows};
  if (auto fault = AxisFault(xAxis, "X")) return Refused(borderLine, *fault);
  if (auto fault = AxisFault(yAxis, "Y")) return Refused(borderLine, *fault);
  GridMap map = MakeGridMap(layout.format, xAxis, yAxis);
  map.units = LengthUnits::kMillimetres;
  map.zero = MapZero::kFirstProbe;
  map.firstProbe = origin ? MapPlace{(*origin)[0].value, (*origin)[1].value} : MapPlace{x, y};

  for (int row = 0; row < *rows; ++row, ++next) {
    if (next >= lines.size()) {
      return Refused(0, "the map states " + std::to_string(*rows) + " rows (line " +
                            std::to_string(gridLine) + "), the file holds " + std::to_string(row));
    }
    const TextLine& line = lines[next];
    const std::vector<std::string_view> fields = SeparatedFields(line.text, ';');
    if (static_cast<int>(fields.size()) != *columns) {
      return Refused(line.number, std::to_string(fields.size()) +
                                      " heights, where the map states " + std::to_string(*columns) +
                                      " points a row (line " + std::to_string(gridLine) + ")");
    }
    for (int column = 0; column < *columns; ++column) {
      const std::string_view field = fields[static_cast<std::size_t>(column)];
      if (IsNotANumber(field)) continue;  // not probed
      const std::optional<WrittenNumber> z = ReadWrittenNumber(field);
      if (!z) {
        return Refused(line.number, "field " + std::to_string(column + 1) + " (" +
                                        QuotedField(field) + ") is not a number");
      }
      if (!std::isfinite(z->value)) {
        return Refused(line.number,
                       "field " + std::to_string(column + 1) + " is too large for a number");
      }
      map.at(column, row) = z->value;
    }
  }
  for (; next < lines.size(); ++next) {
    if (!TrimBlanks(lines[next].text).empty()) {
      return Refused(lines[next].number, "a row beyond the " + std::to_string(*rows) +
                                             " the map states (line " + std::to_string(gridLine) +
                                             ")");
    }
  }
  if (ProbedCount(map) == 0) return Refused(0, "no point of the map was probed");
  return {std::move(map), {}};
}

void AppendField(std::string& text, double value) { AppendFixed(text, value, kFieldDecimals); }

std::optional<std::string> WriteCandle(const GridMap& source, const Layout& layout,
                                       std::string& refusal) {
  const std::optional<GridMap> map = AsCandleHolds(source, refusal);
  if (!map) return std::nullopt;
  std::string text;
  if (layout.version3) {
    text += kCandleSignature;
    text += kLineEnd;
  }
  AppendField(text, map->x.first);
  text += ';';
  AppendField(text, map->y.first);
  text += ';';
  AppendField(text, map->x.last - map->x.first);
  text += ';';
  AppendField(text, map->y.last - map->y.first);
  text += kLineEnd;
  if (layout.version3) {
    AppendField(text, map->firstProbe->x);
    text += ';';
    AppendField(text, map->firstProbe->y);
    text += kLineEnd;
  }
  AppendInteger(text, map->x.count);
  text += ';';
  AppendInteger(text, map->y.count);
  text += ';';
  text += kProbingHeights;
  if (layout.version3) {
    text += ';';
    text += kProbeFeed;
  }
  text += kLineEnd;
  AppendInteger(text, kBicubic);
  text += ';';
  AppendInteger(text, std::max(kInterpolationPoints, map->x.count));
  text += ';';
  AppendInteger(text, std::max(kInterpolationPoints, map->y.count));
  text += kLineEnd;
  for (int row = 0; row < map->y.count; ++row) {
    for (int column = 0; column < map->x.count; ++column) {
      if (column > 0) text += ';';
      const std::optional<double>& z = map->at(column, row);
      if (z) {
        AppendGeneral(text, *z, kHeightDigits);
      } else {
        text += "nan";
      }
    }
    text += kLineEnd;
  }
  return text;
}

}  // namespace

MapReading ReadCandleMap(std::string_view text) { return ReadCandle(text, {}); }

MapReading ReadCandleOldMap(std::string_view text) {
  return ReadCandle(text, {false, MapFormat::kCandleOld});
}

std::optional<std::string> WriteCandleMap(const GridMap& map, std::string& refusal) {
  return WriteCandle(map, {}, refusal);
}

std::optional<std::string> WriteCandleOldMap(const GridMap& map, std::string& refusal) {
  return WriteCandle(map, {false, MapFormat::kCandleOld}, refusal);
}

std::optional<GridMap> AsCandleHolds(const GridMap& map, std::string& refusal) {
  if (!map.units) {
    refusal = "a Candle map is in millimetres, and the map's units are not known";
    return std::nullopt;
  }
  const std::optional<double>& first = map.at(0, 0);
  if (!first) {
    refusal = "Candle's heights are relative to its first probe, at the map's first point (" +
              DescribeGridPoint(map, {0, 0}) + "), which was not probed";
    return std::nullopt;
  }
  const double scale = *map.units == LengthUnits::kInches ? kMillimetresPerInch : 1.0;
  GridMap held = map;
  held.units = LengthUnits::kMillimetres;
  held.x = {map.x.first * scale, map.x.last * scale, map.x.count};
  held.y = {map.y.first * scale, map.y.last * scale, map.y.count};
  for (std::optional<double>& z : held.heights) {
    if (z) *z = *z * scale - *first * scale;
  }
  held.zero = MapZero::kFirstProbe;
  held.firstProbe = MapPlace{held.x.first, held.y.first};
  return held;
}

}  // namespace orvane
