// Maps in the formats no real file of could be found, written from the layouts of the
// tools' own save and load code (each fixture says whose), and how a file's format is
// told from its content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/MapFiles.h"

namespace orvane {
namespace {

struct Height {
  int column;
  int row;
  std::optional<double> z;  // nullopt: not probed
};

void ExpectMap(const MapReading& reading, MapFormat format, const MapAxis& x, const MapAxis& y,
               const std::vector<Height>& heights) {
  ASSERT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
  const GridMap& map = *reading.map;
  EXPECT_EQ(map.source, format);
  EXPECT_EQ(map.x.count, x.count);
  EXPECT_EQ(map.y.count, y.count);
  EXPECT_DOUBLE_EQ(map.x.first, x.first);
  EXPECT_DOUBLE_EQ(map.x.last, x.last);
  EXPECT_DOUBLE_EQ(map.y.first, y.first);
  EXPECT_DOUBLE_EQ(map.y.last, y.last);
  for (const Height& h : heights) {
    SCOPED_TRACE(std::to_string(h.column) + ", " + std::to_string(h.row));
    EXPECT_EQ(map.at(h.column, h.row), h.z);
  }
}

// bCNC's Probe.save: "{:g}" numbers, the header, two empty lines, rows of constant Y
// with X rising and an empty line after each. Here the rows stand in the other order:
// bCNC's loader, and Orvane's, place points by their coordinates.
constexpr std::string_view kBcncProbe =
    "0 20 3\n5 15 2\n-10 3 10\n\n\n"
    "0 15 -0.2\n10 15 0\n20 15 1e-05\n\n"
    "0 5 -0.1\n10 5 0.05\n20 5 0.125\n\n";

// cncjs' autolevel extension: `${x} ${y} ${z} 0 0 0 0 0 0`, rows of constant Y.
constexpr std::string_view kCncjs =
    "0 5 -0.1 0 0 0 0 0 0\n10 5 0.05 0 0 0 0 0 0\n20 5 0.125 0 0 0 0 0 0\n"
    "0 15 -0.2 0 0 0 0 0 0\n10 15 0 0 0 0 0 0 0\n20 15 0.00001 0 0 0 0 0 0\n";

TEST(MapReadingTest, BcncProbeFileIsReadOnItsHeadersGrid) {
  ExpectMap(ReadMap(kBcncProbe, "surface.probe", std::nullopt), MapFormat::kBcncProbe, {0, 20, 3},
            {5, 15, 2}, {{0, 0, -0.1}, {2, 0, 0.125}, {0, 1, -0.2}, {1, 1, 0.0}, {2, 1, 1e-05}});
  // The export without the header: the grid is the one the points lie on.
  const std::string xyz(kBcncProbe.substr(kBcncProbe.find("\n\n\n") + 3));
  ExpectMap(ReadMap(xyz, "surface.xyz", std::nullopt), MapFormat::kBcncXyz, {0, 20, 3}, {5, 15, 2},
            {{0, 0, -0.1}, {2, 1, 1e-05}});
}

// The trap of the shared extension: cncjs' loader takes every line of three numbers for
// a point, bCNC's header lines among them. Told apart by the first lines, each file is
// read in its own format, and a probe file forced through cncjs' layout is refused at
// its header rather than read with it.
TEST(MapReadingTest, ProbeFilesOfBcncAndCncjsAreToldApart) {
  const MapReading bcnc = ReadMap(kBcncProbe, "surface.probe", std::nullopt);
  ExpectMap(bcnc, MapFormat::kBcncProbe, {0, 20, 3}, {5, 15, 2}, {{1, 0, 0.05}});
  EXPECT_EQ(ProbedCount(*bcnc.map), 6);
  ExpectMap(ReadMap(kCncjs, "surface.probe", std::nullopt), MapFormat::kCncjs, {0, 20, 3},
            {5, 15, 2}, {{1, 0, 0.05}, {2, 1, 0.00001}});
  const MapReading forced = ReadMap(kBcncProbe, "surface.probe", MapFormat::kCncjs);
  EXPECT_FALSE(forced.map.has_value());
  EXPECT_EQ(MapRefusalText(forced.refusal),
            "line 1: 3 fields, where each line of a cncjs probe file holds 9 (x y z a b c u v w)");
}

// Candle's saveHeightMap (version 3): the signature, the border, the origin of its first
// probe, the grid with its probing heights and feed, the interpolation, then the rows
// from the border's Y, "nan" where a point was not probed; CR LF.
TEST(MapReadingTest, CandleVersion3MapKeepsItsOriginAndUnprobedPoints) {
  const std::string text =
      "candle map v3\r\n10.00;20.00;30.00;10.00\r\n12.50;21.00\r\n4;2;-1.00;1.00;10\r\n"
      "0;20;20\r\n0;0.0125;nan;-0.02\r\n0.1;0.2;0.30000000000000004;0.4\r\n";
  const MapReading reading = ReadMap(text, "board.map", std::nullopt);
  ExpectMap(reading, MapFormat::kCandle, {10, 40, 4}, {20, 30, 2},
            {{0, 0, 0.0}, {1, 0, 0.0125}, {2, 0, std::nullopt}, {3, 1, 0.4}});
  EXPECT_EQ(reading.map->units, LengthUnits::kMillimetres);
  EXPECT_EQ(reading.map->zero, MapZero::kFirstProbe);
  ASSERT_TRUE(reading.map->firstProbe.has_value());
  EXPECT_EQ(reading.map->firstProbe->x, 12.5);
  EXPECT_EQ(reading.map->firstProbe->y, 21.0);
  EXPECT_EQ(DescribeUnprobed(*reading.map),
            "1 point was not probed: column 3, row 1 (X 30.0000 Y 20.0000)");
}

// OpenCNCPilot's HeightMap.Save (and ioSender's, with its ZOffset): indices, not
// coordinates, on each point; a point not probed is left out. Points are placed by their
// indices, in whatever order they stand.
TEST(MapReadingTest, OpenCncPilotAndIoSenderMapsPlaceEachPointByItsIndices) {
  const std::string points =
      "  <point X=\"1\" Y=\"1\">-0.05</point>\r\n  <point X=\"0\" Y=\"0\">0.01</point>\r\n"
      "  <point X=\"0\" Y=\"1\">-1.5E-05</point>\r\n</heightmap>";
  const std::string declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  const std::string hmap =
      declaration +
      "<heightmap MinX=\"-5\" MinY=\"0\" MaxX=\"5\" MaxY=\"2.5\" SizeX=\"2\" SizeY=\"2\">\r\n" +
      points;
  ExpectMap(ReadMap(hmap, "board.hmap", std::nullopt), MapFormat::kOpenCncPilot, {-5, 5, 2},
            {0, 2.5, 2}, {{0, 0, 0.01}, {0, 1, -1.5e-05}, {1, 0, std::nullopt}, {1, 1, -0.05}});
  const std::string ioSender = declaration +
                               "<heightmap MinX=\"-5\" MinY=\"0\" MaxX=\"5\" MaxY=\"2.5\" "
                               "SizeX=\"2\" SizeY=\"2\" ZOffset=\"0\">\r\n" +
                               points;
  ExpectMap(ReadMap(ioSender, "board.map", std::nullopt), MapFormat::kIoSender, {-5, 5, 2},
            {0, 2.5, 2}, {{1, 1, -0.05}});
}

// Mach3/4: "X,Y,Z" or "X,Y,Z,A,B,C" a probe, in the order probed (here serpentine).
TEST(MapReadingTest, MachLogIsReadWithOrWithoutRotaryAxes) {
  const std::string text =
      "0.0000,0.0000,0.1000\r\n5.0000,0.0000,0.2000\r\n"
      "5.0000,4.0000,0.3000,0.0000,0.0000,0.0000\r\n0.0000,4.0000,0.4000,0.0000,0.0000,0.0000\r\n";
  ExpectMap(ReadMap(text, "probe.txt", std::nullopt), MapFormat::kMach, {0, 5, 2}, {0, 4, 2},
            {{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}, {0, 1, 0.4}});
}

TEST(MapReadingTest, FormatIsToldByContent) {
  const std::string xml =
      "<heightmap MinX=\"0\" MinY=\"0\" MaxX=\"1\" MaxY=\"1\" SizeX=\"2\" "
      "SizeY=\"2\"><point X=\"0\" Y=\"0\">0</point></heightmap>";
  struct Case {
    const char* name;
    std::string text;
    const char* fileName;
    MapFormat format;
  };
  const std::vector<Case> cases = {
      {"bCNC probe file", std::string(kBcncProbe), "a.probe", MapFormat::kBcncProbe},
      {"bCNC probe file, CR LF", "0 20 3\r\n5 15 2\r\n-10 3 10\r\n\r\n\r\n0 5 0\r\n", "a.probe",
       MapFormat::kBcncProbe},
      {"bCNC export, rows parted", "0 0 1\n1 0 2\n\n0 1 3\n1 1 4\n\n", "a.xyz",
       MapFormat::kBcncXyz},
      {"bCNC export, X first", "0 0 1\n1 0 2\n0 1 3\n1 1 4\n", "a.xyz", MapFormat::kBcncXyz},
      {"UGS mesh, Y first", "0.0 0.0 1.0\n0.0 1.0 2.0\n1.0 0.0 3.0\n1.0 1.0 4.0\n", "a.xyz",
       MapFormat::kUgs},
      {"three numbers a line, one line", "0.0 0.0 1.0\n", "a.xyz", MapFormat::kUgs},
      {"Candle 3", "candle map v3\r\n0;0;1;1\r\n", "a.map", MapFormat::kCandle},
      {"Candle 2, refused by its reader", "candle map v2\r\n", "a.map", MapFormat::kCandle},
      {"Candle 1.1", "0.00;0.00;1.00;1.00\r\n", "a.map", MapFormat::kCandleOld},
      {"XML named .hmap", xml, "a.hmap", MapFormat::kOpenCncPilot},
      {"XML named .HMAP", xml, "C:\\maps\\A.HMAP", MapFormat::kOpenCncPilot},
      {"XML named .map", xml, "a.map", MapFormat::kGrblPlotter},
      {"XML with a byte order mark, no name", "\xEF\xBB\xBF" + xml, "", MapFormat::kGrblPlotter},
      {"XML with a ZOffset", "<heightmap ZOffset=\"0\"/>", "a.hmap", MapFormat::kIoSender},
      {"LinuxCNC log",
       "1.000000 2.000000 -0.100000 -0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n",
       "a.txt", MapFormat::kLinuxCnc},
      {"cncjs probe file", "1 2 -0.1 0 0 0 0 0 0\n", "a.txt", MapFormat::kCncjs},
      {"Mach log", "1.0,2.0,-0.1\r\n", "a.txt", MapFormat::kMach},
      {"Mach log with A, B, C", "1.0, 2.0, -0.1, 0, 0, 0\r\n", "a.txt", MapFormat::kMach},
      {"empty lines first", "\n\n1 2 -0.1 0 0 0 0 0 0\n", "a.txt", MapFormat::kCncjs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRefusal refusal;
    const std::optional<MapFormat> format = RecogniseMapFormat(c.text, c.fileName, refusal);
    ASSERT_TRUE(format.has_value()) << MapRefusalText(refusal);
    EXPECT_EQ(*format, c.format);
  }
}

TEST(MapReadingTest, TextOfNoKnownFormatIsRefused) {
  struct Case {
    const char* text;
    std::int64_t line;
    const char* reason;
  };
  const Case cases[] = {
      {"", 0, "the file is empty"},
      {"\r\n  \n", 0, "the file is empty"},
      {"\nG0 X1 Y2\n", 2,
       "not a height map of a format Orvane reads (bCNC, Candle, OpenCNCPilot, ioSender, "
       "GRBL-Plotter, Universal Gcode Sender, LinuxCNC, cncjs or Mach)"},
      {"1 2\n", 1,
       "not a height map of a format Orvane reads (bCNC, Candle, OpenCNCPilot, ioSender, "
       "GRBL-Plotter, Universal Gcode Sender, LinuxCNC, cncjs or Mach)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MapReading reading = ReadMap(c.text, "a.txt", std::nullopt);
    EXPECT_FALSE(reading.map.has_value());
    EXPECT_EQ(reading.refusal.line, c.line);
    EXPECT_EQ(reading.refusal.reason, c.reason);
  }
}

// `--format NAME` takes each format's own name, and only those.
TEST(MapReadingTest, FormatNamesNameEachFormat) {
  for (const MapFormatInfo& info : MapFormats()) {
    SCOPED_TRACE(info.name);
    EXPECT_EQ(MapFormatNamed(info.name), info.format);
    EXPECT_EQ(InfoOf(info.format).name, info.name);
  }
  EXPECT_EQ(MapFormats().size(), 11u);
  EXPECT_FALSE(MapFormatNamed("Candle").has_value());
  EXPECT_FALSE(MapFormatNamed("").has_value());
}

}  // namespace
}  // namespace orvane
