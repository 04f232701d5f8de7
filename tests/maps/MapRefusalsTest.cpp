// What a map is refused for, at which of its lines: every check a map passes before
// Orvane takes its heights (a regular grid, each point once, finite heights, the stated
// sizes agreeing with the points, sizes the job's grid holds, an undocumented ZOffset).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "maps/MapFiles.h"

namespace orvane {
namespace {

struct RefusalCase {
  const char* name;
  std::string text;
  MapFormat format;  // forced, as `--format` does
  std::int64_t line;
  std::string reason;
};

std::string Xml(const std::string& attributes, const std::string& points) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<heightmap " + attributes + ">\r\n" +
         points + "</heightmap>";
}

const std::string kGrid = "MinX=\"0\" MinY=\"0\" MaxX=\"10\" MaxY=\"10\" SizeX=\"2\" SizeY=\"2\"";

// A point list with `columns` columns 1 apart over two rows.
std::string WideList(int columns) {
  std::string text;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < columns; ++column) {
      text += std::to_string(column) + ".0 " + std::to_string(row) + ".0 0.0\n";
    }
  }
  return text;
}

TEST(MapRefusalsTest, EachCheckRefusesAtTheLineAtFault) {
  const std::vector<RefusalCase> cases = {
      // Point lists.
      {"columns not evenly spaced",
       "0.0 0.0 1.0\n0.0 5.0 1.0\n10.0 0.0 1.0\n10.0 5.0 1.0\n"
       "25.0 0.0 1.0\n25.0 5.0 1.0\n",
       MapFormat::kUgs, 3,
       "X 10 lies 2.5 from the nearest of 3 evenly spaced columns from X 0 to X 25 (X 12.5): "
       "the points are not evenly spaced (a point is taken within 0.125 of its place: 1/100 of "
       "the spacing, or the file's rounding where that is more)"},
      // A probe's jitter is taken up to 1/100 of the spacing: this one is 2/100 off.
      {"off its place by 2/100 of the spacing",
       "0.000000 0.000000 0.1 0 0 0 0 0 0\n10.000000 0.000000 0.1 0 0 0 0 0 0\n"
       "20.000000 0.000000 0.1 0 0 0 0 0 0\n0.000000 10.000000 0.1 0 0 0 0 0 0\n"
       "10.200000 10.000000 0.1 0 0 0 0 0 0\n20.000000 10.000000 0.1 0 0 0 0 0 0\n",
       MapFormat::kLinuxCnc, 5,
       "X 10.2 lies 0.2 from the nearest of 3 evenly spaced columns from X 0 to X 20 (X 10): the "
       "points are not evenly spaced (a point is taken within 0.1 of its place: 1/100 of the "
       "spacing, or the file's rounding where that is more)"},
      {"one point twice, within the rounding",
       "0.000000 0.000000 0.1 0 0 0 0 0 0\n1.000000 0.000000 0.2 0 0 0 0 0 0\n"
       "0.000000 1.000000 0.3 0 0 0 0 0 0\n0.000001 0.000000 0.4 0 0 0 0 0 0\n",
       MapFormat::kLinuxCnc, 4,
       "the point X 0.000001 Y 0 is the grid point of line 1 again (column 1, row 1 (X 0.0000 Y "
       "0.0000)): a point given twice"},
      {"a single column", "5.0 0.0 1.0\n5.0 1.0 1.0\n", MapFormat::kUgs, 0,
       "every point lies at X 5: a grid needs at least 2 columns"},
      {"more columns than the job's grid holds", WideList(201), MapFormat::kUgs, 0,
       "the points lie at 201 different X: Orvane's grid holds at most 200 columns"},
      {"a height too large", "0 0 1\n1 0 1e999\n", MapFormat::kBcncXyz, 2,
       "the height is too large for a number"},
      {"a field that is no number", "0 0 1\n1 0 0x10\n", MapFormat::kBcncXyz, 2,
       "field 3 (\"0x10\") is not a number"},
      {"a line of the wrong width", "0,0,1\n1,0\n", MapFormat::kMach, 2,
       "2 fields, where each line of a Mach probe log holds 3 or 6 (X,Y,Z or X,Y,Z,A,B,C)"},
      {"nothing but empty lines", "\n\n", MapFormat::kUgs, 0, "the file holds no probed point"},
      // bCNC's header.
      {"fewer points than the header states", "0 10 2\n0 10 2\n-1 1 10\n\n\n0 0 1\n10 0 1\n",
       MapFormat::kBcncProbe, 0,
       "the header (lines 1 and 2) states 2 x 2 = 4 points, the file lists 2"},
      {"more points than the header states",
       "0 10 2\n0 10 2\n-1 1 10\n\n\n0 0 1\n10 0 1\n0 10 1\n10 10 1\n5 5 1\n",
       MapFormat::kBcncProbe, 10,
       "a point beyond the 2 x 2 = 4 points the header (lines 1 and 2) states"},
      {"a point off the header's grid",
       "0 10 2\n0 10 2\n-1 1 10\n\n\n0 0 1\n10 0 1\n0 10 1\n9 10 1\n", MapFormat::kBcncProbe, 9,
       "X 9 lies 1 from the nearest of 2 evenly spaced columns from X 0 to X 10 (X 10): the points "
       "are not evenly spaced (a point is taken within 0.1 of its place: 1/100 of the spacing, or "
       "the file's rounding where that is more)"},
      {"a count that is not whole", "0 10 2.5\n0 10 2\n-1 1 10\n\n\n", MapFormat::kBcncProbe, 1,
       "xn 2.5 is not a count of points from 2 to 200, as Orvane's grid holds"},
      {"max below min", "10 0 2\n0 10 2\n-1 1 10\n\n\n", MapFormat::kBcncProbe, 1,
       "xmax is not above xmin"},
      // Candle.
      {"another Candle version", "candle map v2\r\n0;0;1;1\r\n", MapFormat::kCandle, 1,
       "a Candle map of version \"2\", whose layout is not known; Orvane reads version 3 and "
       "Candle 1.1's maps"},
      {"fewer rows than stated", "0;0;10;10\r\n2;3;-1;1\r\n0;20;20\r\n0;1\r\n1;2\r\n",
       MapFormat::kCandleOld, 0, "the map states 3 rows (line 2), the file holds 2"},
      {"a short row", "0;0;10;10\r\n2;2;-1;1\r\n0;20;20\r\n0;1\r\n1\r\n", MapFormat::kCandleOld, 5,
       "1 heights, where the map states 2 points a row (line 2)"},
      {"a row too many", "0;0;10;10\r\n2;2;-1;1\r\n0;20;20\r\n0;1\r\n1;2\r\n3;4\r\n",
       MapFormat::kCandleOld, 6, "a row beyond the 2 the map states (line 2)"},
      {"more points than the job's grid holds", "0;0;10;10\r\n201;2;-1;1\r\n0;20;20\r\n",
       MapFormat::kCandleOld, 2,
       "pointsX 201 is not a count of points from 2 to 200, as Orvane's grid holds"},
      {"a border of no width", "0;0;0;10\r\n2;2;-1;1\r\n0;20;20\r\n0;1\r\n1;2\r\n",
       MapFormat::kCandleOld, 1, "the border's width and height must be above 0"},
      {"an infinite height", "0;0;10;10\r\n2;2;-1;1\r\n0;20;20\r\n0;1\r\n1;-1e400\r\n",
       MapFormat::kCandleOld, 5, "field 2 is too large for a number"},
      {"every point not probed", "0;0;10;10\r\n2;2;-1;1\r\n0;20;20\r\nnan;nan\r\nnan;NaN\r\n",
       MapFormat::kCandleOld, 0, "no point of the map was probed"},
      {"a missing header line", "candle map v3\r\n0;0;10;10\r\n2;2;-1;1;10\r\n0;20;20\r\n",
       MapFormat::kCandle, 3, "5 fields where Candle writes 2 (originX;originY)"},
      // OpenCNCPilot, ioSender, GRBL-Plotter.
      {"ioSender's ZOffset", Xml(kGrid + " ZOffset=\"0.25\"", ""), MapFormat::kIoSender, 2,
       "ZOffset \"0.25\": what a ZOffset other than 0 does to the heights is not documented, so "
       "they cannot be taken as they stand; save the map again with ZOffset 0"},
      {"a point given twice",
       Xml(kGrid, "  <point X=\"0\" Y=\"1\">1</point>\r\n  <point X=\"0\" Y=\"1\">2</point>\r\n"),
       MapFormat::kGrblPlotter, 4,
       "the point X=\"0\" Y=\"1\" (column 1, row 2 (X 0.0000 Y 10.0000)) is given twice, on lines "
       "3 and 4"},
      {"an index beyond SizeX", Xml(kGrid, "  <point X=\"2\" Y=\"0\">1</point>\r\n"),
       MapFormat::kOpenCncPilot, 3, "the point's X \"2\" is not a column from 0 to 1 (SizeX is 2)"},
      {"a comma for the decimal point", Xml(kGrid, "  <point X=\"1\" Y=\"0\">-1,176</point>\r\n"),
       MapFormat::kGrblPlotter, 3,
       "the height \"-1,176\" is not a number with '.' as its decimal separator"},
      {"an attribute missing", Xml("MinX=\"0\" MinY=\"0\" MaxX=\"10\" SizeX=\"2\" SizeY=\"2\"", ""),
       MapFormat::kGrblPlotter, 2, "<heightmap> has no MaxY"},
      {"SizeY beyond the job's grid",
       Xml("MinX=\"0\" MinY=\"0\" MaxX=\"10\" MaxY=\"10\" SizeX=\"2\" SizeY=\"300\"", ""),
       MapFormat::kGrblPlotter, 2,
       "SizeY \"300\" is not a count of points from 2 to 200, as Orvane's grid holds"},
      {"MaxX at MinX",
       Xml("MinX=\"5\" MinY=\"0\" MaxX=\"5\" MaxY=\"10\" SizeX=\"2\" SizeY=\"2\"", ""),
       MapFormat::kGrblPlotter, 2, "MaxX is not above MinX"},
      {"another element", Xml(kGrid, "  <probe X=\"0\" Y=\"0\">1</probe>\r\n"),
       MapFormat::kGrblPlotter, 3, "<probe> inside <heightmap>, where only <point> elements stand"},
      {"another root", "<map/>", MapFormat::kGrblPlotter, 1,
       "the root element is <map>, not <heightmap>"},
      {"XML cut in a tag", Xml(kGrid, "  <point X=\"0\" Y=\"0\">1</point>\r\n").substr(0, 120),
       MapFormat::kGrblPlotter, 3, "the start tag of <point> never ends"},
      {"XML cut short", Xml(kGrid, "  <point X=\"0\" Y=\"0\">1</point>\r\n").substr(0, 143),
       MapFormat::kGrblPlotter, 2, "<heightmap> is never closed"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapReading reading = ReadMap(c.text, "", c.format);
    ASSERT_FALSE(reading.map.has_value());
    EXPECT_EQ(reading.refusal.line, c.line);
    EXPECT_EQ(reading.refusal.reason, c.reason);
  }
}

// The checks let through what the formats' own rounding makes of a regular grid.
TEST(MapRefusalsTest, RoundingOfARegularGridIsNoUnevenSpacing) {
  struct Case {
    const char* name;
    std::string text;
    MapFormat format;
    int columns;
  };
  const Case cases[] = {
      // A third of 10 in six decimals: 3.333333, 6.666667.
      {"six decimals of thirds",
       "0.000000 0 1 0 0 0 0 0 0\n3.333333 0 1 0 0 0 0 0 0\n6.666667 0 1 0 0 0 0 0 0\n"
       "10.000000 0 1 0 0 0 0 0 0\n0.000000 1 1 0 0 0 0 0 0\n",
       MapFormat::kLinuxCnc, 4},
      // Six significant digits of sevenths: 142.857, 285.714 ... 1000.
      {"six digits of sevenths",
       "0 0 1\n142.857 0 1\n285.714 0 1\n428.571 0 1\n571.429 0 1\n"
       "714.286 0 1\n857.143 0 1\n1000 0 1\n0 1 1\n",
       MapFormat::kBcncXyz, 8},
      // Every digit of the double: the sums of a writer stepping by a tenth.
      {"every digit of stepped sums",
       "0.0 0.0 1.0\n0.1 0.0 1.0\n0.2 0.0 1.0\n"
       "0.30000000000000004 0.0 1.0\n0.4 0.0 1.0\n0.5 0.0 1.0\n0.6 0.0 1.0\n"
       "0.7 0.0 1.0\n0.7999999999999999 0.0 1.0\n0.0 1.0 1.0\n",
       MapFormat::kUgs, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapReading reading = ReadMap(c.text, "", c.format);
    ASSERT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
    EXPECT_EQ(reading.map->x.count, c.columns);
  }
}

// Real probe logs carry the X/Y jitter of the probe's servo or encoder: a point within
// 1/100 of the spacing of its place is that place's, with the height measured there.
TEST(MapRefusalsTest, AProbesJitterIsNoUnevenSpacing) {
  // 4 x 3 points 10 apart, each off its place by up to 0.009 (LinuxCNC's six decimals).
  const double jitter[4][3][2] = {
      {{0.004, -0.009}, {-0.007, 0.002}, {0.009, 0.006}},
      {{-0.003, 0.008}, {0.001, -0.004}, {-0.009, -0.001}},
      {{0.006, 0.003}, {-0.008, 0.009}, {0.002, -0.007}},
      {{-0.005, -0.002}, {0.007, -0.006}, {-0.001, 0.005}},
  };
  auto height = [](int column, int row) { return 0.1 * column - 0.05 * row + 0.0123; };
  std::string log;
  std::string probe = "0 30 4\n0 20 3\n-1 1 10\n\n\n";
  for (int row = 0; row < 3; ++row) {
    for (int step = 0; step < 4; ++step) {
      const int column = row % 2 == 0 ? step : 3 - step;  // serpentine, as probed
      char line[128];
      std::snprintf(line, sizeof line, "%f %f %f", 10.0 * column + jitter[column][row][0],
                    10.0 * row + jitter[column][row][1], height(column, row));
      log += std::string(line) + " 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n";
      probe += std::string(line) + "\n";
    }
    probe += "\n";
  }
  for (const auto& [text, format] :
       {std::pair{log, MapFormat::kLinuxCnc}, std::pair{probe, MapFormat::kBcncProbe}}) {
    SCOPED_TRACE(InfoOf(format).name);
    const MapReading reading = ReadMap(text, "", std::nullopt);
    ASSERT_TRUE(reading.map.has_value()) << MapRefusalText(reading.refusal);
    const GridMap& map = *reading.map;
    EXPECT_EQ(map.source, format);
    EXPECT_EQ(map.x.count, 4);
    EXPECT_EQ(map.y.count, 3);
    // Each column and row at the mean of its points: within the jitter of the lattice.
    EXPECT_NEAR(map.x.first, 0.0, 0.009);
    EXPECT_NEAR(map.x.last, 30.0, 0.009);
    EXPECT_NEAR(map.y.first, 0.0, 0.009);
    EXPECT_NEAR(map.y.last, 20.0, 0.009);
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(map.at(column, row).has_value());
        EXPECT_NEAR(*map.at(column, row), height(column, row), 5e-7);
      }
    }
  }
}

}  // namespace
}  // namespace orvane
