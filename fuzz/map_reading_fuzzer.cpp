// Arbitrary bytes as a height map of another tool. The first byte chooses how it is read
// (its format told by its content under a ".map" or ".hmap" name, or forced as one of the
// formats), the rest is the file. Reading never faults; a map read is one the probe grid
// holds (2 to 200 points a side, evenly spaced from a first place below its last, finite
// heights, at least one of them); every format that keeps every digit writes it again;
// what any writer gives reads back; a map with every point probed walks as scan.csv does.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "job/JobSettings.h"
#include "maps/MapFiles.h"
#include "maps/MapWalk.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckAxis(const orvane::MapAxis& axis) {
  Require(axis.count >= 2 && axis.count <= orvane::kMaxGridPoints);
  Require(std::isfinite(axis.first) && std::isfinite(axis.last) && axis.first < axis.last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto formats = MapFormats();
  std::optional<MapFormat> forced;
  if (choice % 2 == 1) forced = formats[(choice / 2) % formats.size()].format;
  const MapReading reading = ReadMap(text, choice & 4 ? "map.hmap" : "map.map", forced);
  if (!reading.map) {
    Require(!reading.refusal.reason.empty());
    return 0;
  }
  const GridMap& map = *reading.map;
  Require(map.source.has_value());
  if (forced) Require(*map.source == *forced);
  CheckAxis(map.x);
  CheckAxis(map.y);
  Require(map.heights.size() ==
          static_cast<std::size_t>(map.x.count) * static_cast<std::size_t>(map.y.count));
  int probed = 0;
  for (const std::optional<double>& z : map.heights) {
    if (z) Require(std::isfinite(*z));
    probed += z ? 1 : 0;
  }
  Require(probed > 0);

  for (const MapFormatInfo& info : formats) {
    const MapWriting written = WriteMap(map, info.format);
    const bool everyDigit = info.format == MapFormat::kOpenCncPilot ||
                            info.format == MapFormat::kIoSender ||
                            info.format == MapFormat::kGrblPlotter;
    if (everyDigit) Require(written.text.has_value());
    if (!written.text) {
      Require(!written.refusal.empty());
      continue;
    }
    Require(ReadMapAs(*written.text, info.format).map.has_value());
  }

  std::string refusal;
  const std::optional<WalkedMap> walked = WalkMap(map, refusal);
  Require(walked.has_value() == (probed == static_cast<int>(map.heights.size())));
  if (walked) {
    Require(walked->results.size() == map.heights.size());
    for (const Point3& p : walked->results) {
      Require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
  }
  return 0;
}
