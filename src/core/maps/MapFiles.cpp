#include "maps/MapFiles.h"

#include <vector>

#include "maps/BcncProbe.h"
#include "maps/CandleMap.h"
#include "maps/HeightmapXml.h"
#include "maps/MapNumbers.h"
#include "maps/MapRounding.h"
#include "maps/MapText.h"
#include "maps/PointLists.h"

namespace orvane {
namespace {

constexpr std::string_view kKnownFormats =
    "bCNC, Candle, OpenCNCPilot, ioSender, GRBL-Plotter, Universal Gcode Sender, LinuxCNC, "
    "cncjs or Mach";

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text = text.substr(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// Nine numbers a line: cncjs writes the last six as a bare "0", LinuxCNC as "%f".
MapFormat NineColumnFormat(const std::vector<std::string_view>& fields) {
  for (std::size_t i = 3; i < fields.size(); ++i) {
    if (fields[i] != "0") return MapFormat::kLinuxCnc;
  }
  return MapFormat::kCncjs;
}

// Three numbers a line: bCNC's export walks rows (X changes first) and parts them with
// an empty line; Universal Gcode Sender's walks columns (Y changes first).
MapFormat ThreeColumnFormat(const std::vector<TextLine>& lines, std::size_t first) {
  std::vector<std::string_view> firstFields = BlankSeparatedFields(lines[first].text);
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    if (TrimBlanks(lines[i].text).empty()) {
      // An empty line before the last point parts rows.
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        if (!TrimBlanks(lines[j].text).empty()) return MapFormat::kBcncXyz;
      }
      return MapFormat::kUgs;
    }
    const std::vector<std::string_view> fields = BlankSeparatedFields(lines[i].text);
    if (fields.size() != 3) return MapFormat::kUgs;  // its reader says what is wrong
    return fields[1] == firstFields[1] && fields[0] != firstFields[0] ? MapFormat::kBcncXyz
                                                                      : MapFormat::kUgs;
  }
  return MapFormat::kUgs;
}

bool AllNumbers(const std::vector<std::string_view>& fields) {
  for (std::string_view field : fields) {
    if (!ReadWrittenNumber(field)) return false;
  }
  return true;
}

}  // namespace

std::optional<MapFormat> RecogniseMapFormat(std::string_view text, std::string_view fileName,
                                            MapRefusal& refusal) {
  const std::vector<TextLine> lines = SplitLines(text);
  std::size_t first = 0;
  while (first < lines.size() && TrimBlanks(lines[first].text).empty()) ++first;
  if (first == lines.size()) {
    refusal = {0, "the file is empty"};
    return std::nullopt;
  }
  const std::string_view line = TrimBlanks(lines[first].text);
  if (line.front() == '<') {
    if (HasZOffset(text)) return MapFormat::kIoSender;
    return EndsWithNoCase(fileName, ".hmap") ? MapFormat::kOpenCncPilot : MapFormat::kGrblPlotter;
  }
  if (line.starts_with(kCandleSignatureStart)) return MapFormat::kCandle;
  // The rest are numbers from their first line on.
  if (line.find(';') != std::string_view::npos) {
    if (AllNumbers(SeparatedFields(line, ';'))) return MapFormat::kCandleOld;
  } else if (LooksLikeBcncProbe(text)) {
    return MapFormat::kBcncProbe;
  } else if (line.find(',') != std::string_view::npos) {
    if (AllNumbers(SeparatedFields(line, ','))) return MapFormat::kMach;
  } else {
    const std::vector<std::string_view> fields = BlankSeparatedFields(line);
    if (AllNumbers(fields) && fields.size() == 9) return NineColumnFormat(fields);
    if (AllNumbers(fields) && fields.size() == 3) return ThreeColumnFormat(lines, first);
  }
  refusal = {lines[first].number,
             "not a height map of a format Orvane reads (" + std::string(kKnownFormats) + ")"};
  return std::nullopt;
}

MapReading ReadMapAs(std::string_view text, MapFormat format) {
  switch (format) {
    case MapFormat::kBcncProbe:
      return ReadBcncProbe(text);
    case MapFormat::kBcncXyz:
      return ReadBcncXyz(text);
    case MapFormat::kCandle:
      return ReadCandleMap(text);
    case MapFormat::kCandleOld:
      return ReadCandleOldMap(text);
    case MapFormat::kOpenCncPilot:
    case MapFormat::kIoSender:
    case MapFormat::kGrblPlotter:
      return ReadHeightmapXml(text, format);
    case MapFormat::kUgs:
      return ReadUgsMesh(text);
    case MapFormat::kLinuxCnc:
      return ReadLinuxCncLog(text);
    case MapFormat::kCncjs:
      return ReadCncjsProbeFile(text);
    case MapFormat::kMach:
      return ReadMachLog(text);
  }
  return Refused(0, "no reader for this format");  // not reached
}

MapReading ReadMap(std::string_view text, std::string_view fileName,
                   std::optional<MapFormat> format) {
  if (!format) {
    MapRefusal refusal;
    format = RecogniseMapFormat(text, fileName, refusal);
    if (!format) return {std::nullopt, refusal};
  }
  return ReadMapAs(text, *format);
}

MapWriting WriteMap(const GridMap& map, MapFormat format) {
  MapWriting writing;
  // What the file will hold: a Candle map is in millimetres, relative to its first point.
  std::optional<GridMap> held = map;
  std::optional<std::string> text;
  switch (format) {
    case MapFormat::kBcncProbe:
      text = WriteBcncProbe(map, writing.refusal);
      break;
    case MapFormat::kBcncXyz:
      text = WriteBcncXyz(map);
      break;
    case MapFormat::kCandle:
    case MapFormat::kCandleOld:
      held = AsCandleHolds(map, writing.refusal);
      if (held) {
        text = format == MapFormat::kCandle ? WriteCandleMap(map, writing.refusal)
                                            : WriteCandleOldMap(map, writing.refusal);
      }
      break;
    case MapFormat::kOpenCncPilot:
    case MapFormat::kIoSender:
    case MapFormat::kGrblPlotter:
      text = WriteHeightmapXml(map, format);
      break;
    case MapFormat::kUgs:
      text = WriteUgsMesh(map);
      break;
    case MapFormat::kLinuxCnc:
      text = WriteLinuxCncLog(map);
      break;
    case MapFormat::kCncjs:
      text = WriteCncjsProbeFile(map);
      break;
    case MapFormat::kMach:
      text = WriteMachLog(map);
      break;
  }
  if (!text) return writing;
  const MapReading back = ReadMapAs(*text, format);
  const std::string title(InfoOf(format).title);
  if (!back.map) {
    writing.refusal =
        "written as a " + title + ", the map would not read back: " + MapRefusalText(back.refusal);
    return writing;
  }
  const std::string difference = MapDifference(*held, *back.map, WrittenRoundingOf(format));
  if (!difference.empty()) {
    writing.refusal = "a " + title + " cannot hold this map as it is: read back, " + difference;
    return writing;
  }
  writing.text = std::move(text);
  return writing;
}

}  // namespace orvane
