// Every height map other tools wrote that could be found (../shared/samples/maps, with
// their sources in its SOURCES.md), read as Orvane reads a map to import: recognised by
// its content, each with its grid and heights, or refused with what is wrong with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maps/MapFiles.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

struct KnownHeight {
  int column;
  int row;
  double z;  // as the file writes it
};

struct SampleCase {
  const char* file;
  // Read: its format, grid and heights.
  MapFormat format;
  MapAxis x;
  MapAxis y;
  int probed;
  double zMin;
  double zMax;
  std::vector<KnownHeight> heights;
  // Refused instead (when `refusedLine` is not -1): the line and what the reason says.
  std::int64_t refusedLine = -1;
  const char* reason = "";
};

SampleCase Refusal(const char* file, std::int64_t line, const char* reason) {
  SampleCase c{file, MapFormat::kUgs, {}, {}, 0, 0, 0, {}};
  c.refusedLine = line;
  c.reason = reason;
  return c;
}

const std::vector<SampleCase>& Cases() {
  static const std::vector<SampleCase> cases = {
      {"grblplotter_cent.map",
       MapFormat::kGrblPlotter,
       {0, 17, 35},
       {0, 17, 35},
       1225,
       -1.473,
       -0.663000000000004,
       {{0, 0, -1.176}, {0, 2, -1.08600000000001}, {34, 34, -1.158}}},
      {"grblplotter_lens.map",
       MapFormat::kGrblPlotter,
       {0, 30, 7},
       {0, 30, 7},
       49,
       -6.298,
       0.020999999999999,
       {{0, 0, -6.298}, {1, 1, -2.671}, {6, 6, -5.885}}},
      {"grblplotter_egg_extruded.map",
       MapFormat::kGrblPlotter,
       {-25, 25, 26},
       {0, 360, 181},
       4706,
       -11.289,
       -1.693,
       {{0, 0, -10.557}, {25, 180, -11.289}}},
      {"ugs_starting-mesh.xyz",
       MapFormat::kUgs,
       {0, 900, 10},
       {0, 1100, 12},
       120,
       -4.974999999999998,
       -0.5449999999999982,
       {{0, 0, -0.7600000000000016}, {1, 0, -1.0350000000000001}, {9, 11, -4.974999999999998}}},
      {"ugs_post-surfacing-1-mesh.xyz",
       MapFormat::kUgs,
       {0, 900, 19},
       {0, 1100, 23},
       437,
       -7.560000000000002,
       -4.18,
       {{0, 0, -5.950000000000003}, {0, 1, -5.594999999999999}, {18, 22, -6.354999999999997}}},
      {"ugs_post-surfacing-2-mesh.xyz",
       MapFormat::kUgs,
       {0, 900, 19},
       {0, 1100, 23},
       437,
       -6.174999999999997,
       -4.115000000000002,
       {{0, 0, -5.475000000000001}, {18, 22, -6.174999999999997}}},
      // Serpentine rows: the second row runs from X 180 back to X 0.
      {"linuxcnc_eragonpower_RawProbeLog_2022.txt",
       MapFormat::kLinuxCnc,
       {0, 180, 19},
       {0, 280, 29},
       551,
       -0.0355,
       1.151167,
       {{0, 0, -0.012167}, {1, 0, 0.0545}, {18, 28, 0.926167}}},
      {"candle_v1.1_mattwach-issue1_height.map",
       MapFormat::kCandleOld,
       {0, 76.24, 8},
       {0, 44.49, 5},
       40,
       -0.31099999999999994,
       0.0,
       {{0, 0, 0.0},
        {1, 0, -0.10599999999999987},
        {0, 1, -0.032999999999999474},
        {7, 4, -0.30499999999999972}}},
      // Six probes at the origin, then a line cut to two fields: damaged as committed.
      Refusal("linuxcnc_eragonpower_RawProbeLog_2024.txt", 7,
              "2 fields, where each line of a LinuxCNC probe log holds 9 (x y z a b c u v w)"),
      // Nine probes that never left X 0 Y 0.
      Refusal("linuxcnc_hacklab-engraver_probe-results.txt", 2,
              "the point X 0 Y 0 is given twice, on lines 1 and 2"),
      // The first point probed twice, and a run stopped four points short.
      Refusal("cncjskt_edilsoncorrea__last_Z_probe.txt", 2,
              "the point X 2.5 Y 2.5 is given twice, on lines 1 and 2"),
      // A map made and saved before any point was probed.
      Refusal("opencncpilot_issue149_empty.hmap", 0,
              "no point of the map was probed (its 21 x 11 grid holds no <point>)"),
  };
  return cases;
}

TEST(RealMapSamplesTest, EachIsReadWithItsGridOrRefusedWithItsReason) {
#ifndef ORVANE_MAP_SAMPLES_DIR
  GTEST_SKIP() << "../shared/samples/maps is not beside the source tree";
#else
  for (const SampleCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(ORVANE_MAP_SAMPLES_DIR) + "/" + c.file;
    const std::string bytes = testing::ReadRawBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;
    const MapReading reading = ReadMap(bytes, c.file, std::nullopt);
    if (c.refusedLine >= 0) {
      ASSERT_FALSE(reading.map.has_value());
      EXPECT_EQ(reading.refusal.line, c.refusedLine);
      EXPECT_EQ(reading.refusal.reason, c.reason);
      continue;
    }
    ASSERT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
    const GridMap& map = *reading.map;
    EXPECT_EQ(map.source, c.format);
    // Only Candle's format states its units; the others' are the operator's to give.
    if (c.format == MapFormat::kCandleOld) {
      EXPECT_EQ(map.units, LengthUnits::kMillimetres);
    } else {
      EXPECT_FALSE(map.units.has_value());
    }
    EXPECT_EQ(map.x.count, c.x.count);
    EXPECT_EQ(map.y.count, c.y.count);
    EXPECT_DOUBLE_EQ(map.x.first, c.x.first);
    EXPECT_DOUBLE_EQ(map.x.last, c.x.last);
    EXPECT_DOUBLE_EQ(map.y.first, c.y.first);
    EXPECT_DOUBLE_EQ(map.y.last, c.y.last);
    EXPECT_EQ(ProbedCount(map), c.probed);
    double zMin = 1e300;
    double zMax = -1e300;
    for (const std::optional<double>& z : map.heights) {
      if (!z) continue;
      zMin = std::min(zMin, *z);
      zMax = std::max(zMax, *z);
    }
    EXPECT_EQ(zMin, c.zMin);
    EXPECT_EQ(zMax, c.zMax);
    for (const KnownHeight& h : c.heights) {
      SCOPED_TRACE(std::to_string(h.column) + ", " + std::to_string(h.row));
      ASSERT_TRUE(map.at(h.column, h.row).has_value());
      EXPECT_EQ(*map.at(h.column, h.row), h.z);
    }
  }
#endif
}

// Candle's heights are relative to its first probe, at the grid's first point; the map
// says so, and that Candle's maps are millimetres.
TEST(RealMapSamplesTest, CandleMapIsMillimetresFromItsFirstProbe) {
#ifndef ORVANE_MAP_SAMPLES_DIR
  GTEST_SKIP() << "../shared/samples/maps is not beside the source tree";
#else
  const std::string bytes = testing::ReadRawBytes(std::string(ORVANE_MAP_SAMPLES_DIR) +
                                                  "/candle_v1.1_mattwach-issue1_height.map");
  const MapReading reading = ReadMap(bytes, "height.map", std::nullopt);
  ASSERT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
  EXPECT_EQ(reading.map->units, LengthUnits::kMillimetres);
  EXPECT_EQ(reading.map->zero, MapZero::kFirstProbe);
  ASSERT_TRUE(reading.map->firstProbe.has_value());
  EXPECT_EQ(reading.map->firstProbe->x, 0.0);
  EXPECT_EQ(reading.map->firstProbe->y, 0.0);
#endif
}

}  // namespace
}  // namespace orvane
