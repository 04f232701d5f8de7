#include "maps/BcncProbe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/JobSettings.h"
#include "maps/PointLists.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kThreeFields[] = {3};
constexpr PointLineLayout kPointLayout{' ', kThreeFields, "x y z", "bCNC probe file"};
constexpr PointLineLayout kXyzLayout{' ', kThreeFields, "x y z", "bCNC XYZ export"};

// Python's "{:g}": six significant digits.
constexpr int kSignificantDigits = 6;
constexpr NumberRounding kGeneral{RoundingKind::kSignificant, kSignificantDigits};

// What the header's third line says to bCNC: its probing depth and clearance are the
// map's lowest and highest heights one unit further out, so that probing again in bCNC
// with this file's settings reaches the surface without plunging far; the feed is
// Orvane's own probe feed.
constexpr double kProbingMargin = 1.0;
constexpr double kProbeFeed = 10.0;

bool IsWholeCount(const WrittenNumber& number) {
  return number.decimals <= 0 || number.value == std::floor(number.value);
}

struct Header {
  std::vector<WrittenNumber> xLine;
  std::vector<WrittenNumber> yLine;
  std::int64_t xLineNumber = 0;
  std::int64_t yLineNumber = 0;
};

// The axis of one header line ("min max count"); nullopt with why in `refusal`.
std::optional<MapAxis> HeaderAxis(const std::vector<WrittenNumber>& numbers, std::int64_t line,
                                  const char* name, MapRefusal& refusal) {
  const WrittenNumber& count = numbers[2];
  if (!IsWholeCount(count) || count.value < 2 || count.value > kMaxGridPoints) {
    const std::string shown = Shown(count.value);
    refusal = {line, std::string(name) + "n " + shown + " is not a count of points from 2 to " +
                         std::to_string(kMaxGridPoints) + ", as Orvane's grid holds"};
    return std::nullopt;
  }
  const MapAxis axis{numbers[0].value, numbers[1].value, static_cast<int>(count.value)};
  if (std::isfinite(axis.first) && std::isfinite(axis.last) && !(axis.last > axis.first)) {
    refusal = {line, std::string(name) + "max is not above " + name + "min"};
    return std::nullopt;
  }
  if (auto fault = AxisFault(axis, name[0] == 'x' ? "X" : "Y")) {
    refusal = {line, *fault};
    return std::nullopt;
  }
  return axis;
}

void AppendGeneralLine(std::string& text, double a, double b, double c) {
  AppendGeneral(text, a, kSignificantDigits);
  text += ' ';
  AppendGeneral(text, b, kSignificantDigits);
  text += ' ';
  AppendGeneral(text, c, kSignificantDigits);
  text += '\n';
}

void AppendPoints(std::string& text, const GridMap& map) {
  for (int row = 0; row < map.y.count; ++row) {
    for (int column = 0; column < map.x.count; ++column) {
      if (const std::optional<double>& z = map.at(column, row)) {
        AppendGeneralLine(text, map.x.At(column), map.y.At(row), *z);
      }
    }
    text += '\n';
  }
}

std::vector<TextLine> NonEmptyLines(std::string_view text) {
  std::vector<TextLine> lines = SplitLines(text);
  std::erase_if(lines, [](const TextLine& line) { return TrimBlanks(line.text).empty(); });
  return lines;
}

}  // namespace

MapReading ReadBcncProbe(std::string_view text) {
  const std::vector<TextLine> lines = NonEmptyLines(text);
  if (lines.size() < 3) {
    return Refused(0,
                   "a bCNC probe file starts with three header lines (xmin xmax xn, ymin "
                   "ymax yn, zmin zmax feed); this one has " +
                       std::to_string(lines.size()));
  }
  MapRefusal refusal;
  const std::span<const TextLine> header(lines.data(), 3);
  std::vector<std::vector<WrittenNumber>> headerNumbers;
  for (const TextLine& line : header) {
    const std::vector<std::string_view> fields = BlankSeparatedFields(line.text);
    if (fields.size() != 3) {
      return Refused(line.number, std::to_string(fields.size()) +
                                      " fields, where each header line of a bCNC probe file "
                                      "holds 3 (xmin xmax xn, ymin ymax yn, zmin zmax feed)");
    }
    std::optional<std::vector<WrittenNumber>> numbers = ReadNumbers(fields, line.number, refusal);
    if (!numbers) return {std::nullopt, refusal};
    headerNumbers.push_back(std::move(*numbers));
  }
  const std::optional<MapAxis> x = HeaderAxis(headerNumbers[0], header[0].number, "x", refusal);
  if (!x) return {std::nullopt, refusal};
  const std::optional<MapAxis> y = HeaderAxis(headerNumbers[1], header[1].number, "y", refusal);
  if (!y) return {std::nullopt, refusal};

  const std::span<const TextLine> body(lines.data() + 3, lines.size() - 3);
  const std::optional<std::vector<ListedPoint>> points =
      ReadPointLines(body, kPointLayout, refusal);
  if (!points) return {std::nullopt, refusal};
  const std::size_t stated =
      static_cast<std::size_t>(x->count) * static_cast<std::size_t>(y->count);
  const std::string statedText = std::to_string(x->count) + " x " + std::to_string(y->count) +
                                 " = " + std::to_string(stated) + " points";
  if (points->size() > stated) {
    return Refused((*points)[stated].line, "a point beyond the " + statedText +
                                               " the header (lines " +
                                               std::to_string(header[0].number) + " and " +
                                               std::to_string(header[1].number) + ") states");
  }
  if (points->size() < stated) {
    return Refused(0, "the header (lines " + std::to_string(header[0].number) + " and " +
                          std::to_string(header[1].number) + ") states " + statedText +
                          ", the file lists " + std::to_string(points->size()));
  }
  const double unitX = std::max(LastDigitUnit(kGeneral, headerNumbers[0][0]),
                                LastDigitUnit(kGeneral, headerNumbers[0][1]));
  const double unitY = std::max(LastDigitUnit(kGeneral, headerNumbers[1][0]),
                                LastDigitUnit(kGeneral, headerNumbers[1][1]));
  return PlaceOnGrid(*points, MakeGridMap(MapFormat::kBcncProbe, *x, *y), kGeneral, unitX, unitY);
}

MapReading ReadBcncXyz(std::string_view text) {
  MapRefusal refusal;
  const std::optional<std::vector<ListedPoint>> points =
      ReadPointLines(SplitLines(text), kXyzLayout, refusal);
  if (!points) return {std::nullopt, refusal};
  return GridFromPoints(*points, kGeneral, MapFormat::kBcncXyz);
}

std::optional<std::string> WriteBcncProbe(const GridMap& map, std::string& refusal) {
  const std::string unprobed = DescribeUnprobed(map);
  if (!unprobed.empty()) {
    refusal = "a bCNC probe file holds a height for every point of its grid: " + unprobed;
    return std::nullopt;
  }
  double lowest = 0.0;
  double highest = 0.0;
  bool first = true;
  for (const std::optional<double>& z : map.heights) {
    lowest = first ? *z : std::min(lowest, *z);
    highest = first ? *z : std::max(highest, *z);
    first = false;
  }
  std::string text;
  AppendGeneral(text, map.x.first, kSignificantDigits);
  text += ' ';
  AppendGeneral(text, map.x.last, kSignificantDigits);
  text += ' ';
  AppendInteger(text, map.x.count);
  text += '\n';
  AppendGeneral(text, map.y.first, kSignificantDigits);
  text += ' ';
  AppendGeneral(text, map.y.last, kSignificantDigits);
  text += ' ';
  AppendInteger(text, map.y.count);
  text += '\n';
  AppendGeneralLine(text, std::floor(lowest) - kProbingMargin, std::ceil(highest) + kProbingMargin,
                    kProbeFeed);
  text += "\n\n";
  AppendPoints(text, map);
  return text;
}

std::string WriteBcncXyz(const GridMap& map) {
  std::string text;
  AppendPoints(text, map);
  return text;
}

bool LooksLikeBcncProbe(std::string_view text) {
  const std::vector<TextLine> lines = SplitLines(text);
  if (lines.size() < 4 || !TrimBlanks(lines[3].text).empty()) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::vector<std::string_view> fields = BlankSeparatedFields(lines[i].text);
    if (fields.size() != 3) return false;
    for (std::size_t f = 0; f < 3; ++f) {
      const std::optional<WrittenNumber> number = ReadWrittenNumber(fields[f]);
      if (!number) return false;
      if (i < 2 && f == 2 && !(IsWholeCount(*number) && number->value >= 2)) return false;
    }
  }
  return true;
}

}  // namespace orvane
