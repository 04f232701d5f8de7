// orvane-cli surface: the probed surface's figures, its picture, and the same refusals
// of scan.csv as Run's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "commands/StatusText.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/XmlShape.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// 8 x 8 points, 10 apart over (0, 0) - (70, 70), no calibration taken off.
const std::vector<std::string> kGrid = {"--area", "0,0,70,70",     "--points",
                                        "8,8",    "--calibration", "0"};

// A bed rising 0.01 along X and falling 0.02 along Y, with a chip 0.5 high under the
// probe at X 30 Y 40 (column 4, row 5).
double TiltedWithABump(double x, double y) {
  return 1.0 + 0.01 * x - 0.02 * y + (x == 30 && y == 40 ? 0.5 : 0.0);
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

class CliSurfaceTest : public ::testing::Test {
 protected:
  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), kGrid.begin(), kGrid.end());
    return testing::RunProcess(testing::CliPath(), args, dir_.path());
  }

  TempDir dir_;
};

// The figures of the whole grid: the chip lifts the fitted plane a little and stands out
// as the warp and as the one suspect point.
TEST_F(CliSurfaceTest, TiltedBedWithAChip) {
  WriteFileBytes(dir_.File("scan.csv"), testing::GridScan(0, 0, 70, 70, 8, 8, TiltedWithABump));
  const ProcessResult r = Run({"surface"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "points: 64\n"
            "lowest: -0.4000 at column 1, row 8 (X 0, Y 70)\n"
            "highest: 1.7000 at column 8, row 1 (X 70, Y 0)\n"
            "tilt: X 0.9926, Y -1.9926 per 100 (best-fit plane)\n"
            "warp: 0.4914 from that plane at column 4, row 5 (X 30, Y 40)\n"
            "suspect points: 1\n"
            "  column 4, row 5 (X 30, Y 40): 0.5000 off a smooth fit of its neighbours\n"
            "between the points: each cell cut along its diagonal (the surface split's surface, "
            "without steps)\n");
  EXPECT_FALSE(FileExists(dir_.File("DRAWOG.TMP")));  // no program, nothing scanned
  // The fixed split's surface is another.
  const ProcessResult fixed = Run({"--split", "fixed", "surface"});
  ASSERT_EQ(fixed.exitStatus, 0) << fixed.err;
  EXPECT_TRUE(fixed.out.ends_with(
      "between the points: each cell cut by the 45-degree line from its low corner (the fixed "
      "split's surface, with steps along that line where the X and Y spacings differ)\n"))
      << fixed.out;
}

// With the program: the picture outlines it, rings the chip and names its units.
TEST_F(CliSurfaceTest, WritesThePictureWithTheProgramsOutline) {
  WriteFileBytes(dir_.File("scan.csv"), testing::GridScan(0, 0, 70, 70, 8, 8, TiltedWithABump));
  WriteFileBytes(dir_.File("part.nc"), "G21 G90\nG0 X10 Y10 Z5\nG1 Z-1 F100\nG1 X60 Y60\nG0 Z5\n");
  const ProcessResult r = Run({"--svg", "map.svg", "surface", "part.nc"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("points: 64\n")) << r.out;
  const std::string svg = ReadFileBytes(dir_.File("map.svg"));
  EXPECT_TRUE(testing::IsWellFormed(svg)) << svg;
  EXPECT_NE(svg.find("id=\"outline\""), std::string::npos);
  EXPECT_EQ(Count(svg, "<polygon "), 2 * 7 * 7);  // two triangles a cell
  EXPECT_EQ(Count(svg, "<circle "), 64 + 1);      // the points, and the ring round the chip
  EXPECT_NE(svg.find(">1.7000 mm</text>"), std::string::npos);
}

// Beds tilted, bowed and twisted, on grids of several sizes and cells of unequal sides:
// none raises a suspect point; a chip of 0.1 under one point raises that one, named,
// wherever it lies.
TEST_F(CliSurfaceTest, SmoothBedsRaiseNoSuspectPointAndAChipOne) {
  struct Grid {
    const char* area;
    const char* points;
    double width, depth;
    int columns, rows;
  };
  const Grid grids[] = {
      {"0,0,40,40", "4,4", 40, 40, 4, 4},
      {"0,0,40,12", "4,8", 40, 12, 4, 8},
      {"0,0,90,40", "12,8", 90, 40, 12, 8},
      {"0,0,120,300", "16,24", 120, 300, 16, 24},
  };
  struct Chip {
    const char* name;
    int column, row;  // from 0; -1: no chip; -2: the last
  };
  const Chip chips[] = {
      {"no chip", -1, -1},  {"at a corner", 0, 0},     {"at the far corner", -2, -2},
      {"on an edge", 2, 0}, {"beside a corner", 1, 1}, {"inside", 2, 2},
  };
  for (const Grid& grid : grids) {
    for (const Chip& chip : chips) {
      SCOPED_TRACE(std::string(grid.points) + " over " + grid.area + ", " + chip.name);
      const int column = chip.column == -2 ? grid.columns - 1 : chip.column;
      const int row = chip.row == -2 ? grid.rows - 1 : chip.row;
      const double chipX = grid.width * column / (grid.columns - 1);
      const double chipY = grid.depth * row / (grid.rows - 1);
      // One corner lifted by 0.6, bowed by 0.5 along X, tilted 1 in 200.
      const auto bed = [&](double x, double y) {
        const double u = x / grid.width;
        const double v = y / grid.depth;
        const bool chipped =
            chip.column != -1 && std::abs(x - chipX) < 1e-9 && std::abs(y - chipY) < 1e-9;
        return 1 + 0.005 * x - 0.005 * y + 0.6 * u * v + 2.0 * u * (1 - u) + (chipped ? 0.1 : 0.0);
      };
      WriteFileBytes(dir_.File("scan.csv"),
                     testing::GridScan(0, 0, grid.width, grid.depth, grid.columns, grid.rows, bed));
      const ProcessResult r = testing::RunProcess(
          testing::CliPath(),
          {"--area", grid.area, "--points", grid.points, "--calibration", "0", "surface"},
          dir_.path());
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      if (chip.column == -1) {
        EXPECT_NE(r.out.find("\nsuspect points: none\n"), std::string::npos) << r.out;
        continue;
      }
      const std::string named = "suspect points: 1\n  column " + std::to_string(column + 1) +
                                ", row " + std::to_string(row + 1) + " (X " +
                                FormatShortNumber(chipX) + ", Y " + FormatShortNumber(chipY) +
                                "): ";
      const std::size_t at = r.out.find(named);
      ASSERT_NE(at, std::string::npos) << r.out;
      // scan.csv holds four decimals: a corner's fit, reaching out from one side, takes
      // their rounding up to about twice.
      const std::string_view rest = std::string_view(r.out).substr(at + named.size());
      EXPECT_NEAR(ParseDecimal(rest), 0.1, 3e-4) << r.out;
      EXPECT_TRUE(rest.substr(6).starts_with(" off a smooth fit of its neighbours\n")) << r.out;
    }
  }
}

// scan.csv missing or not of this grid: Run's messages, and no picture.
TEST_F(CliSurfaceTest, ScanResultsThatDoNotFitAreRefusedAsRunRefusesThem) {
  const struct {
    const char* name;
    std::string scan;  // empty: no scan.csv
    std::string err;
  } cases[] = {
      {"missing", "",
       "Can't Open SCAN.CSV.\n" + dir_.File("scan.csv") + ": No such file or directory\n"},
      {"another grid's", testing::GridScan(0, 0, 70, 70, 4, 4, TiltedWithABump),
       "CSV File Error.\nline 2: the point X 0.0000 Y 23.3333 (with the probe offset) lies more "
       "than half a grid spacing from X 0.0000 Y 10.0000, the grid point probed at that line; "
       "and " +
           dir_.File("scan.csv") + ": 16 result lines, but 8 x 8 points need 64\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.File("scan.csv"));
    if (!c.scan.empty()) WriteFileBytes(dir_.File("scan.csv"), c.scan);
    const ProcessResult r = Run({"--svg", "map.svg", "surface"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(FileExists(dir_.File("map.svg")));
  }
}

}  // namespace
}  // namespace orvane
