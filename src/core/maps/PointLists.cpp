#include "maps/PointLists.h"

#include <algorithm>

#include "text/Number.h"

namespace orvane {
namespace {

constexpr int kThreeFields[] = {3};
constexpr int kNineFields[] = {9};
constexpr int kMachFields[] = {3, 6};

constexpr PointLineLayout kUgsLayout{' ', kThreeFields, "x y z", "Universal Gcode Sender mesh"};
constexpr PointLineLayout kLinuxCncLayout{' ', kNineFields, "x y z a b c u v w",
                                          "LinuxCNC probe log"};
constexpr PointLineLayout kCncjsLayout{' ', kNineFields, "x y z a b c u v w", "cncjs probe file"};
constexpr PointLineLayout kMachLayout{',', kMachFields, "X,Y,Z or X,Y,Z,A,B,C", "Mach probe log"};

// How each tool writes its coordinates: LinuxCNC's %f has six decimals; Java and
// JavaScript write every digit of the double; Mach's writer is not known, so each
// number's own decimals are taken.
constexpr NumberRounding kSixDecimals{RoundingKind::kDecimals, 6};
constexpr NumberRounding kEveryDigit{RoundingKind::kExact, 0};
constexpr NumberRounding kAsWritten{RoundingKind::kAsWritten, 0};

constexpr int kMachDecimals = 4;

std::string CountsText(std::span<const int> counts) {
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i > 0) text += " or ";
    text += std::to_string(counts[i]);
  }
  return text;
}

MapReading ReadList(std::string_view text, const PointLineLayout& layout,
                    const NumberRounding& rounding, MapFormat format) {
  const std::vector<TextLine> lines = SplitLines(text);
  MapRefusal refusal;
  const std::optional<std::vector<ListedPoint>> points = ReadPointLines(lines, layout, refusal);
  if (!points) return {std::nullopt, refusal};
  return GridFromPoints(*points, rounding, format);
}

// Calls `visit(column, row, height)` for each probed point, rows of constant Y in turn,
// X rising along each (or falling along every second one, for `serpentine`).
template <typename Visit>
void ForEachByRows(const GridMap& map, bool serpentine, Visit visit) {
  for (int row = 0; row < map.y.count; ++row) {
    for (int step = 0; step < map.x.count; ++step) {
      const int column = serpentine && row % 2 == 1 ? map.x.count - 1 - step : step;
      if (const std::optional<double>& z = map.at(column, row)) visit(column, row, *z);
    }
  }
}

}  // namespace

std::optional<std::vector<ListedPoint>> ReadPointLines(std::span<const TextLine> lines,
                                                       const PointLineLayout& layout,
                                                       MapRefusal& refusal) {
  std::vector<ListedPoint> points;
  for (const TextLine& line : lines) {
    if (TrimBlanks(line.text).empty()) continue;
    const std::vector<std::string_view> fields = layout.separator == ' '
                                                     ? BlankSeparatedFields(line.text)
                                                     : SeparatedFields(line.text, layout.separator);
    const int count = static_cast<int>(fields.size());
    if (std::find(layout.fieldCounts.begin(), layout.fieldCounts.end(), count) ==
        layout.fieldCounts.end()) {
      refusal = {line.number, std::to_string(count) + (count == 1 ? " field" : " fields") +
                                  ", where each line of a " + std::string(layout.title) +
                                  " holds " + CountsText(layout.fieldCounts) + " (" +
                                  std::string(layout.fields) + ")"};
      return std::nullopt;
    }
    const std::optional<std::vector<WrittenNumber>> numbers =
        ReadNumbers(fields, line.number, refusal);
    if (!numbers) return std::nullopt;
    points.push_back({(*numbers)[0], (*numbers)[1], (*numbers)[2].value, line.number});
  }
  return points;
}

MapReading ReadUgsMesh(std::string_view text) {
  return ReadList(text, kUgsLayout, kEveryDigit, MapFormat::kUgs);
}

MapReading ReadLinuxCncLog(std::string_view text) {
  return ReadList(text, kLinuxCncLayout, kSixDecimals, MapFormat::kLinuxCnc);
}

MapReading ReadCncjsProbeFile(std::string_view text) {
  return ReadList(text, kCncjsLayout, kEveryDigit, MapFormat::kCncjs);
}

MapReading ReadMachLog(std::string_view text) {
  return ReadList(text, kMachLayout, kAsWritten, MapFormat::kMach);
}

std::string WriteUgsMesh(const GridMap& map) {
  std::string text;
  for (int column = 0; column < map.x.count; ++column) {
    for (int row = 0; row < map.y.count; ++row) {
      const std::optional<double>& z = map.at(column, row);
      if (!z) continue;
      AppendJavaDouble(text, map.x.At(column));
      text += ' ';
      AppendJavaDouble(text, map.y.At(row));
      text += ' ';
      AppendJavaDouble(text, *z);
      text += '\n';
    }
  }
  return text;
}

std::string WriteLinuxCncLog(const GridMap& map) {
  std::string text;
  ForEachByRows(map, true, [&](int column, int row, double z) {
    AppendFixed(text, map.x.At(column), 6);
    text += ' ';
    AppendFixed(text, map.y.At(row), 6);
    text += ' ';
    AppendFixed(text, z, 6);
    text += " 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n";
  });
  return text;
}

std::string WriteCncjsProbeFile(const GridMap& map) {
  std::string text;
  ForEachByRows(map, false, [&](int column, int row, double z) {
    AppendJavaScriptNumber(text, map.x.At(column));
    text += ' ';
    AppendJavaScriptNumber(text, map.y.At(row));
    text += ' ';
    AppendJavaScriptNumber(text, z);
    text += " 0 0 0 0 0 0\n";
  });
  return text;
}

std::string WriteMachLog(const GridMap& map) {
  std::string text;
  ForEachByRows(map, false, [&](int column, int row, double z) {
    AppendFixed(text, map.x.At(column), kMachDecimals);
    text += ',';
    AppendFixed(text, map.y.At(row), kMachDecimals);
    text += ',';
    AppendFixed(text, z, kMachDecimals);
    text += "\r\n";
  });
  return text;
}

}  // namespace orvane
