// Maps written in each format: read back, they are the same map within the format's
// digits; and each file is laid out as the tool's own (the real files where there are
// some, the layout of the tool's save code where there are none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapLayout.h"
#include "maps/CandleMap.h"
#include "maps/HeightmapXml.h"
#include "maps/MapFiles.h"
#include "maps/MapRounding.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::ExpectSameLayout;
using testing::LayoutOptions;

// A 6 x 5 map as Orvane probes one: spacings that are no round numbers, heights of four
// decimals rising to one side, a dip and a bump.
GridMap ProbedMap(std::optional<LengthUnits> units = LengthUnits::kMillimetres) {
  GridMap map = MakeGridMap(std::nullopt, {3.5, 43.5, 6}, {-10.25, 30.1, 5});
  map.units = units;
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 5; ++row) {
      map.at(column, row) = 0.0123 * column - 0.0457 * row + (column == 2 && row == 3 ? -0.31 : 0) +
                            (column == 4 && row == 1 ? 0.0205 : 0);
    }
  }
  return map;
}

TEST(MapExportTest, EveryFormatReadsBackAsTheSameMap) {
  const GridMap map = ProbedMap();
  for (const MapFormatInfo& info : MapFormats()) {
    SCOPED_TRACE(info.name);
    const MapWriting written = WriteMap(map, info.format);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    // Read as a file would be: recognised by its content, under the tool's own extension.
    const MapReading back =
        ReadMap(*written.text, "exported" + std::string(info.extension), std::nullopt);
    ASSERT_TRUE(back.map.has_value()) << MapRefusalText(back.refusal);
    EXPECT_EQ(back.map->source, info.format);
    const bool candle = info.format == MapFormat::kCandle || info.format == MapFormat::kCandleOld;
    // Candle's heights come back less the first point's height (0 here), as Candle keeps them.
    GridMap expected = map;
    if (candle) {
      for (std::optional<double>& z : expected.heights) *z -= *map.at(0, 0);
    }
    EXPECT_EQ(MapDifference(expected, *back.map, WrittenRoundingOf(info.format)), "");
    EXPECT_EQ(back.map->units, candle ? std::optional(LengthUnits::kMillimetres) : std::nullopt);
  }
}

// Candle's maps are millimetres relative to their first probe: an inch map goes in
// converted, its heights less the first point's; one without units is not written.
TEST(MapExportTest, CandleTakesMillimetresFromTheFirstPoint) {
  GridMap inches = ProbedMap(LengthUnits::kInches);
  *inches.at(0, 0) = 0.01;
  for (MapFormat format : {MapFormat::kCandle, MapFormat::kCandleOld}) {
    SCOPED_TRACE(InfoOf(format).name);
    const MapWriting written = WriteMap(inches, format);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    const MapReading back = ReadMapAs(*written.text, format);
    ASSERT_TRUE(back.map.has_value()) << MapRefusalText(back.refusal);
    EXPECT_NEAR(back.map->x.first, 3.5 * 25.4, 0.005);
    EXPECT_NEAR(back.map->y.last, 30.1 * 25.4, 0.01);
    EXPECT_EQ(*back.map->at(0, 0), 0.0);
    EXPECT_NEAR(*back.map->at(2, 3), (*inches.at(2, 3) - 0.01) * 25.4, 1e-12);
    EXPECT_EQ(back.map->zero, MapZero::kFirstProbe);

    const MapWriting unitless = WriteMap(ProbedMap(std::nullopt), format);
    EXPECT_FALSE(unitless.text.has_value());
    EXPECT_EQ(unitless.refusal,
              "a Candle map is in millimetres, and the map's units are not known");
  }
}

// Points not probed: the formats that leave them out or mark them keep them so; bCNC's
// probe file, which holds every point, is not written.
TEST(MapExportTest, PointsNotProbedStayNotProbedOrTheMapIsNotWritten) {
  GridMap map = ProbedMap();
  map.at(3, 2).reset();
  map.at(5, 0).reset();
  for (const MapFormatInfo& info : MapFormats()) {
    SCOPED_TRACE(info.name);
    const MapWriting written = WriteMap(map, info.format);
    if (info.format == MapFormat::kBcncProbe) {
      EXPECT_FALSE(written.text.has_value());
      EXPECT_EQ(written.refusal,
                "a bCNC probe file holds a height for every point of its grid: 2 points were not "
                "probed: column 4, row 3 (X 27.5000 Y 9.9250); column 6, row 1 (X 43.5000 Y "
                "-10.2500)");
      continue;
    }
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    const MapReading back = ReadMapAs(*written.text, info.format);
    ASSERT_TRUE(back.map.has_value()) << MapRefusalText(back.refusal);
    EXPECT_FALSE(back.map->at(3, 2).has_value());
    EXPECT_FALSE(back.map->at(5, 0).has_value());
    EXPECT_EQ(ProbedCount(*back.map), 28);
  }
}

// A point list whose whole last column was not probed cannot say where its grid ends:
// written, it would read back as a smaller grid, so it is not written.
TEST(MapExportTest, APointListThatWouldLoseAColumnIsNotWritten) {
  GridMap map = ProbedMap();
  for (int row = 0; row < 5; ++row) map.at(5, row).reset();
  const MapWriting written = WriteMap(map, MapFormat::kUgs);
  EXPECT_FALSE(written.text.has_value());
  EXPECT_EQ(written.refusal,
            "a Universal Gcode Sender mesh cannot hold this map as it is: read back, X has 5 "
            "places, not 6");
  EXPECT_TRUE(WriteMap(map, MapFormat::kGrblPlotter).text.has_value());
}

// bCNC's six significant digits cannot tell apart columns that differ in the seventh.
TEST(MapExportTest, NumbersTooShortForTheGridAreRefused) {
  GridMap map = MakeGridMap(std::nullopt, {1000000.0, 1000000.4, 2}, {0, 10, 2});
  for (std::optional<double>& z : map.heights) z = 0.5;
  const MapWriting written = WriteMap(map, MapFormat::kBcncProbe);
  EXPECT_FALSE(written.text.has_value());
  EXPECT_EQ(written.refusal,
            "written as a bCNC probe file, the map would not read back: line 1: xmax is not "
            "above xmin");
}

#ifdef ORVANE_MAP_SAMPLES_DIR
std::string Sample(const char* name) {
  return testing::ReadRawBytes(std::string(ORVANE_MAP_SAMPLES_DIR) + "/" + name);
}

GridMap ReadSample(std::string_view bytes, const char* name) {
  const MapReading reading = ReadMap(bytes, name, std::nullopt);
  EXPECT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
  return reading.map.value_or(GridMap{});
}
#endif

// The real files read and written again: what Orvane writes is what the tool wrote.
TEST(MapExportTest, ExportsAreLaidOutAsTheRealFiles) {
#ifndef ORVANE_MAP_SAMPLES_DIR
  GTEST_SKIP() << "../shared/samples/maps is not beside the source tree";
#else
  // GRBL-Plotter's XML, byte for byte: .NET's digits are the shortest ones.
  for (const char* name :
       {"grblplotter_lens.map", "grblplotter_cent.map", "grblplotter_egg_extruded.map"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Sample(name);
    const MapWriting written = WriteMap(ReadSample(bytes, name), MapFormat::kGrblPlotter);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    EXPECT_EQ(*written.text, bytes);
  }
  // Universal Gcode Sender's mesh, field by field (Java's digits).
  for (const char* name : {"ugs_starting-mesh.xyz", "ugs_post-surfacing-1-mesh.xyz",
                           "ugs_post-surfacing-2-mesh.xyz"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Sample(name);
    const MapWriting written = WriteMap(ReadSample(bytes, name), MapFormat::kUgs);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    EXPECT_EQ(*written.text, bytes);
  }
  {
    // LinuxCNC's log: serpentine rows, six decimals; the machine's A column read
    // -0.000000 where Orvane writes 0.000000.
    const char* name = "linuxcnc_eragonpower_RawProbeLog_2022.txt";
    SCOPED_TRACE(name);
    const std::string bytes = Sample(name);
    const MapWriting written = WriteMap(ReadSample(bytes, name), MapFormat::kLinuxCnc);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    ExpectSameLayout(bytes, *written.text, {" ", 0.0, true, true});
  }
  {
    // Candle 1.1: typed into a bug report, it lost Candle's CR LF, which Orvane writes.
    const char* name = "candle_v1.1_mattwach-issue1_height.map";
    SCOPED_TRACE(name);
    const std::string bytes = Sample(name);
    const MapWriting written = WriteMap(ReadSample(bytes, name), MapFormat::kCandleOld);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    ExpectSameLayout(bytes, *written.text, {";", 0.0, true, false});
    for (const std::string& end : testing::LineEnds(*written.text)) EXPECT_EQ(end, "\r\n");
  }
  {
    // cncjs' autolevel file without its repeated first point and its last, lone point:
    // rows of constant Y, X rising, JavaScript's digits, six bare zeros.
    const std::string bytes = Sample("cncjskt_edilsoncorrea__last_Z_probe.txt");
    const std::size_t second = bytes.find('\n') + 1;
    const std::size_t last = bytes.rfind('\n', bytes.size() - 2) + 1;
    const std::string rows = bytes.substr(second, last - second);
    const MapWriting written = WriteMap(ReadSample(rows, "probe.txt"), MapFormat::kCncjs);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    ExpectSameLayout(rows, *written.text, {" ", 1e-12, false, true});
  }
  {
    // OpenCNCPilot's map never probed: the same empty element (the bug report's quote left out
    // the declaration).
    const std::string bytes = Sample("opencncpilot_issue149_empty.hmap");
    const GridMap empty = MakeGridMap(MapFormat::kOpenCncPilot, {0, 100, 21}, {0, 50, 11});
    const std::string written = WriteHeightmapXml(empty, MapFormat::kOpenCncPilot);
    EXPECT_EQ(written.substr(written.find("<heightmap")) + "\n", bytes);
  }
#endif
}

// The formats no real file of was found, as their save code lays them out.
TEST(MapExportTest, ExportsWithoutARealFileFollowTheSaveCode) {
  GridMap map = MakeGridMap(std::nullopt, {0, 20, 3}, {5, 15, 2});
  map.units = LengthUnits::kMillimetres;
  const double heights[3][2] = {{-0.1, -0.2}, {0.05, 0}, {0.125, 0.00001}};
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 2; ++row) map.at(column, row) = heights[column][row];
  }
  struct Case {
    MapFormat format;
    const char* text;
  };
  const Case cases[] = {
      // bCNC's Probe.save: "{:g}" numbers, the probing line, two empty lines, rows of X.
      {MapFormat::kBcncProbe,
       "0 20 3\n5 15 2\n-2 2 10\n\n\n0 5 -0.1\n10 5 0.05\n20 5 0.125\n\n"
       "0 15 -0.2\n10 15 0\n20 15 1e-05\n\n"},
      {MapFormat::kBcncXyz,
       "0 5 -0.1\n10 5 0.05\n20 5 0.125\n\n0 15 -0.2\n10 15 0\n20 15 1e-05\n\n"},
      // Candle's saveHeightMap: the fields' text, the rows in Qt's 17 digits, CR LF.
      {MapFormat::kCandle,
       "candle map v3\r\n0.00;5.00;20.00;10.00\r\n0.00;5.00\r\n3;2;-1.00;1.00;10\r\n0;20;20\r\n"
       "0;0.15000000000000002;0.22500000000000001\r\n"
       "-0.10000000000000001;0.10000000000000001;0.10001\r\n"},
      // .NET's XmlWriter, indented; ioSender's ZOffset after SizeY.
      {MapFormat::kIoSender,
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
       "<heightmap MinX=\"0\" MinY=\"5\" MaxX=\"20\" MaxY=\"15\" SizeX=\"3\" SizeY=\"2\" "
       "ZOffset=\"0\">\r\n"
       "  <point X=\"0\" Y=\"0\">-0.1</point>\r\n  <point X=\"0\" Y=\"1\">-0.2</point>\r\n"
       "  <point X=\"1\" Y=\"0\">0.05</point>\r\n  <point X=\"1\" Y=\"1\">0</point>\r\n"
       "  <point X=\"2\" Y=\"0\">0.125</point>\r\n  <point X=\"2\" Y=\"1\">1E-05</point>\r\n"
       "</heightmap>"},
      {MapFormat::kMach,
       "0.0000,5.0000,-0.1000\r\n10.0000,5.0000,0.0500\r\n20.0000,5.0000,0.1250\r\n"
       "0.0000,15.0000,-0.2000\r\n10.0000,15.0000,0.0000\r\n20.0000,15.0000,0.0000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(InfoOf(c.format).name);
    const MapWriting written = WriteMap(map, c.format);
    ASSERT_TRUE(written.text.has_value()) << written.refusal;
    EXPECT_EQ(*written.text, c.text);
  }
}

}  // namespace
}  // namespace orvane
