#include "maps/HeightmapXml.h"

#include <cmath>
#include <vector>

#include "job/JobSettings.h"
#include "maps/MapNumbers.h"
#include "maps/MapText.h"
#include "maps/MiniXml.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIndent = "  ";

// A number attribute of <heightmap> (or a point's height); nullopt with why in `refusal`.
std::optional<double> NumberIn(const std::string* text, std::string_view name, std::int64_t line,
                               MapRefusal& refusal) {
  if (text == nullptr) {
    refusal = {line, "<heightmap> has no " + std::string(name)};
    return std::nullopt;
  }
  const std::string_view trimmed = TrimBlanks(*text);
  const std::optional<WrittenNumber> number = ReadWrittenNumber(trimmed);
  if (!number) {
    const bool comma = trimmed.find(',') != std::string_view::npos;
    refusal = {line, std::string(name) + " " + QuotedField(trimmed) + " is not a number" +
                         (comma ? " with '.' as its decimal separator" : "")};
    return std::nullopt;
  }
  if (!std::isfinite(number->value)) {
    refusal = {line, std::string(name) + " is too large for a number"};
    return std::nullopt;
  }
  return number->value;
}

// A whole number from `low` to `high`; nullopt with why in `refusal`.
std::optional<int> WholeIn(const std::string* text, std::string_view name, int low, int high,
                           std::string_view range, std::int64_t line, MapRefusal& refusal) {
  const std::optional<double> value = NumberIn(text, name, line, refusal);
  if (!value) return std::nullopt;
  if (*value != std::floor(*value) || *value < low || *value > high) {
    refusal = {line, std::string(name) + " " + QuotedField(TrimBlanks(*text)) + " is not " +
                         std::string(range)};
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

std::string_view TrimXmlSpace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

void AppendAttribute(std::string& text, std::string_view name, double value) {
  text += ' ';
  text += name;
  text += "=\"";
  AppendDotNetDouble(text, value);
  text += '"';
}

}  // namespace

MapReading ReadHeightmapXml(std::string_view text, MapFormat format) {
  XmlError error;
  const std::optional<XmlElement> root = ParseXmlDocument(text, error);
  if (!root) return Refused(error.line, error.reason);
  if (root->name != "heightmap") {
    return Refused(root->line, "the root element is <" + root->name + ">, not <heightmap>");
  }
  const std::int64_t line = root->line;
  MapRefusal refusal;
  const std::optional<double> minX = NumberIn(root->Attribute("MinX"), "MinX", line, refusal);
  if (!minX) return {std::nullopt, refusal};
  const std::optional<double> minY = NumberIn(root->Attribute("MinY"), "MinY", line, refusal);
  if (!minY) return {std::nullopt, refusal};
  const std::optional<double> maxX = NumberIn(root->Attribute("MaxX"), "MaxX", line, refusal);
  if (!maxX) return {std::nullopt, refusal};
  const std::optional<double> maxY = NumberIn(root->Attribute("MaxY"), "MaxY", line, refusal);
  if (!maxY) return {std::nullopt, refusal};
  const std::string counts =
      "a count of points from 2 to " + std::to_string(kMaxGridPoints) + ", as Orvane's grid holds";
  const std::optional<int> sizeX =
      WholeIn(root->Attribute("SizeX"), "SizeX", 2, kMaxGridPoints, counts, line, refusal);
  if (!sizeX) return {std::nullopt, refusal};
  const std::optional<int> sizeY =
      WholeIn(root->Attribute("SizeY"), "SizeY", 2, kMaxGridPoints, counts, line, refusal);
  if (!sizeY) return {std::nullopt, refusal};
  if (!(*maxX > *minX)) return Refused(line, "MaxX is not above MinX");
  if (!(*maxY > *minY)) return Refused(line, "MaxY is not above MinY");
  const MapAxis xAxis{*minX, *maxX, *sizeX};
  const MapAxis yAxis{*minY, *maxY, *sizeY};
  if (auto fault = AxisFault(xAxis, "X")) return Refused(line, *fault);
  if (auto fault = AxisFault(yAxis, "Y")) return Refused(line, *fault);
  if (const std::string* zOffset = root->Attribute("ZOffset")) {
    const std::optional<double> offset = NumberIn(zOffset, "ZOffset", line, refusal);
    if (!offset) return {std::nullopt, refusal};
    if (*offset != 0.0) {
      return Refused(line, "ZOffset " + QuotedField(TrimBlanks(*zOffset)) +
                               ": what a ZOffset other than 0 does to the heights is not "
                               "documented, so they cannot be taken as they stand; save the "
                               "map again with ZOffset 0");
    }
  }
  if (!TrimXmlSpace(root->text).empty()) {
    return Refused(line, "text inside <heightmap>, where only <point> elements stand");
  }

  GridMap map = MakeGridMap(format, xAxis, yAxis);
  std::vector<std::int64_t> lineAt(map.heights.size(), 0);
  for (const XmlElement& point : root->children) {
    if (point.name != "point") {
      return Refused(point.line, "<" + point.name +
                                     "> inside <heightmap>, where only <point> "
                                     "elements stand");
    }
    const std::optional<int> column = WholeIn(point.Attribute("X"), "the point's X", 0, *sizeX - 1,
                                              "a column from 0 to " + std::to_string(*sizeX - 1) +
                                                  " (SizeX is " + std::to_string(*sizeX) + ")",
                                              point.line, refusal);
    if (!column) return {std::nullopt, refusal};
    const std::optional<int> row = WholeIn(point.Attribute("Y"), "the point's Y", 0, *sizeY - 1,
                                           "a row from 0 to " + std::to_string(*sizeY - 1) +
                                               " (SizeY is " + std::to_string(*sizeY) + ")",
                                           point.line, refusal);
    if (!row) return {std::nullopt, refusal};
    const std::string height(TrimXmlSpace(point.text));
    const std::optional<double> z = NumberIn(&height, "the height", point.line, refusal);
    if (!z) return {std::nullopt, refusal};
    std::int64_t& earlier =
        lineAt[static_cast<std::size_t>(*column) * static_cast<std::size_t>(*sizeY) +
               static_cast<std::size_t>(*row)];
    if (earlier != 0) {
      return Refused(point.line, "the point X=\"" + std::to_string(*column) + "\" Y=\"" +
                                     std::to_string(*row) + "\" (" +
                                     DescribeGridPoint(map, {*column, *row}) +
                                     ") is given twice, on lines " + std::to_string(earlier) +
                                     " and " + std::to_string(point.line));
    }
    earlier = point.line;
    map.at(*column, *row) = *z;
  }
  if (ProbedCount(map) == 0) {
    return Refused(0, "no point of the map was probed (its " + std::to_string(*sizeX) + " x " +
                          std::to_string(*sizeY) + " grid holds no <point>)");
  }
  return {std::move(map), {}};
}

std::string WriteHeightmapXml(const GridMap& map, MapFormat format) {
  std::string text(kUtf8ByteOrderMark);
  text += kDeclaration;
  text += kLineEnd;
  text += "<heightmap";
  AppendAttribute(text, "MinX", map.x.first);
  AppendAttribute(text, "MinY", map.y.first);
  AppendAttribute(text, "MaxX", map.x.last);
  AppendAttribute(text, "MaxY", map.y.last);
  AppendAttribute(text, "SizeX", map.x.count);
  AppendAttribute(text, "SizeY", map.y.count);
  if (format == MapFormat::kIoSender) AppendAttribute(text, "ZOffset", 0.0);
  if (ProbedCount(map) == 0) {
    text += " />";
    return text;
  }
  text += '>';
  for (int column = 0; column < map.x.count; ++column) {
    for (int row = 0; row < map.y.count; ++row) {
      const std::optional<double>& z = map.at(column, row);
      if (!z) continue;
      text += kLineEnd;
      text += kIndent;
      text += "<point X=\"";
      AppendInteger(text, column);
      text += "\" Y=\"";
      AppendInteger(text, row);
      text += "\">";
      AppendDotNetDouble(text, *z);
      text += "</point>";
    }
  }
  text += kLineEnd;
  text += "</heightmap>";
  return text;
}

bool HasZOffset(std::string_view text) {
  XmlError error;
  const std::optional<XmlElement> root = ParseXmlDocument(text, error);
  return root && root->name == "heightmap" && root->Attribute("ZOffset") != nullptr;
}

}  // namespace orvane
