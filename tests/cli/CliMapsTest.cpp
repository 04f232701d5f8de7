// Height maps of other tools through orvane-cli, as a machinist brings one from the sender
// they probed with: maps import makes it scan.csv with its record and the job's grid, Run
// reads it as a map Orvane probed (its checks included), and maps export writes the probe
// map back in each tool's format.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "maps/MapFiles.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// The key=value lines of SETTINGS.SAV or scan.rec.
std::map<std::string, std::string> KeyValues(const std::string& text) {
  std::map<std::string, std::string> values;
  for (const std::string& line : testing::SplitLines(text)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

struct ScanPoint {
  double x, y, z;
};

std::vector<ScanPoint> ScanPoints(const std::string& text) {
  std::vector<ScanPoint> points;
  for (const std::string& line : testing::SplitLines(text)) {
    if (line.empty()) continue;
    const std::optional<std::vector<double>> values = ParseNumberList(line, 3);
    EXPECT_TRUE(values.has_value()) << line;
    if (values) points.push_back({(*values)[0], (*values)[1], (*values)[2]});
  }
  return points;
}

class CliMapsTest : public ::testing::Test {
 protected:
  ProcessResult Cli(std::vector<std::string> args) {
    return RunProcess(testing::CliPath(), args, dir_.path());
  }
  std::map<std::string, std::string> Settings() {
    return KeyValues(ReadFileBytes(dir_.File("SETTINGS.SAV")));
  }
  std::map<std::string, std::string> Record() {
    return KeyValues(ReadFileBytes(dir_.File("scan.rec")));
  }

  TempDir dir_;
};

// Every real map that could be found: imported with its grid, each scan.csv line the
// height at its grid point (whichever way the walk visits it), or refused with the reason
// and nothing written.
TEST_F(CliMapsTest, EveryRealSampleIsImportedWithItsGridOrRefusedWithItsReason) {
#ifndef ORVANE_MAP_SAMPLES_DIR
  GTEST_SKIP() << "../shared/samples/maps is not beside the source tree";
#else
  struct Case {
    const char* file;
    const char* format;  // as the record names it; "" for a refusal
    int columns, rows;
    const char* area;  // XSTR, YSTR, XEND, YEND as SETTINGS.SAV keeps them
    const char* refusal = "";
  };
  const Case cases[] = {
      {"grblplotter_cent.map", "grbl-plotter", 35, 35, "0.0000 0.0000 17.0000 17.0000"},
      {"grblplotter_lens.map", "grbl-plotter", 7, 7, "0.0000 0.0000 30.0000 30.0000"},
      {"grblplotter_egg_extruded.map", "grbl-plotter", 26, 181, "-25.0000 0.0000 25.0000 360.0000"},
      {"ugs_starting-mesh.xyz", "ugs", 10, 12, "0.0000 0.0000 900.0000 1100.0000"},
      {"ugs_post-surfacing-1-mesh.xyz", "ugs", 19, 23, "0.0000 0.0000 900.0000 1100.0000"},
      {"ugs_post-surfacing-2-mesh.xyz", "ugs", 19, 23, "0.0000 0.0000 900.0000 1100.0000"},
      {"linuxcnc_eragonpower_RawProbeLog_2022.txt", "linuxcnc", 19, 29,
       "0.0000 0.0000 180.0000 280.0000"},
      {"candle_v1.1_mattwach-issue1_height.map", "candle-1.1", 8, 5,
       "0.0000 0.0000 76.2400 44.4900"},
      {"linuxcnc_eragonpower_RawProbeLog_2024.txt", "", 0, 0, "",
       " (read as LinuxCNC probe log): line 7: 2 fields, where each line of a LinuxCNC probe "
       "log holds 9 (x y z a b c u v w)"},
      {"linuxcnc_hacklab-engraver_probe-results.txt", "", 0, 0, "",
       " (read as LinuxCNC probe log): line 2: the point X 0 Y 0 is given twice, on lines 1 "
       "and 2"},
      {"cncjskt_edilsoncorrea__last_Z_probe.txt", "", 0, 0, "",
       " (read as cncjs autolevel probe file): line 2: the point X 2.5 Y 2.5 is given twice, on "
       "lines 1 and 2"},
      {"opencncpilot_issue149_empty.hmap", "", 0, 0, "",
       " (read as OpenCNCPilot height map): no point of the map was probed (its 21 x 11 grid "
       "holds no <point>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    const std::string path = std::string(ORVANE_MAP_SAMPLES_DIR) + "/" + c.file;
    // Only Candle's maps state their units: the others take them from --units.
    const ProcessResult import = Cli({"--units", "mm", "maps", "import", path});
    if (*c.refusal != '\0') {
      EXPECT_EQ(import.exitStatus, 1);
      EXPECT_EQ(import.err, "Map Import Failed.\n" + path + c.refusal + "\n");
      EXPECT_EQ(import.out, "");
      EXPECT_FALSE(FileExists(dir_.File("scan.csv")));
      EXPECT_FALSE(FileExists(dir_.File("scan.rec")));
      EXPECT_FALSE(FileExists(dir_.File("SETTINGS.SAV")));
      continue;
    }
    ASSERT_EQ(import.exitStatus, 0) << import.err;
    EXPECT_EQ(import.out, "height map imported into " + dir_.File("scan.csv") + "\n");
    auto settings = Settings();
    EXPECT_EQ(settings["XPTS"], std::to_string(c.columns));
    EXPECT_EQ(settings["YPTS"], std::to_string(c.rows));
    EXPECT_EQ(
        settings["XSTR"] + " " + settings["YSTR"] + " " + settings["XEND"] + " " + settings["YEND"],
        c.area);
    auto record = Record();
    EXPECT_EQ(record["map-file"], path);
    EXPECT_EQ(record["map-format"], c.format);
    EXPECT_EQ(record["units"], "mm");
    EXPECT_EQ(record["calibration"], "0.0000");
    EXPECT_EQ(record["probe-offset"], "0.0000,0.0000");

    const MapReading map = ReadMap(testing::ReadRawBytes(path), c.file, std::nullopt);
    ASSERT_TRUE(map.map.has_value());
    const std::vector<ScanPoint> points = ScanPoints(ReadFileBytes(dir_.File("scan.csv")));
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.columns * c.rows));
    std::vector<bool> seen(points.size(), false);
    for (const ScanPoint& p : points) {
      const int column =
          static_cast<int>(std::lround((p.x - map.map->x.first) / map.map->x.Spacing()));
      const int row =
          static_cast<int>(std::lround((p.y - map.map->y.first) / map.map->y.Spacing()));
      ASSERT_TRUE(column >= 0 && column < c.columns && row >= 0 && row < c.rows);
      EXPECT_NEAR(p.x, map.map->x.At(column), 0.00005);
      EXPECT_NEAR(p.y, map.map->y.At(row), 0.00005);
      EXPECT_NEAR(p.z, *map.map->at(column, row), 0.00005 + 1e-12);
      const std::size_t index = static_cast<std::size_t>(column * c.rows + row);
      EXPECT_FALSE(seen[index]) << "column " << column << " row " << row << " twice";
      seen[index] = true;
    }
  }
#endif
}

// A Candle map states its units (millimetres) and is relative to its first probe: the
// report and the record say where Z zero must be; other units given are refused.
TEST_F(CliMapsTest, CandleMapsSayWhereZZeroMustBe) {
  const std::string candle =
      "candle map v3\r\n0.00;0.00;20.00;10.00\r\n0.00;0.00\r\n3;2;-1.00;1.00;10\r\n0;20;20\r\n"
      "0;0.05;0.1\r\n-0.02;0.03;0.08\r\n";
  WriteFileBytes(dir_.File("board.map"), candle);
  const ProcessResult inches = Cli({"--units", "inch", "maps", "import", "board.map"});
  EXPECT_EQ(inches.exitStatus, 1);
  EXPECT_EQ(inches.err, "Map Import Failed.\n" + dir_.File("board.map") +
                            ": the file (Candle map (version 3)) is in mm by its format, not in "
                            "inch as given: import it without units\n");

  const ProcessResult import = Cli({"maps", "import", "board.map"});
  ASSERT_EQ(import.exitStatus, 0) << import.err;
  EXPECT_NE(import.err.find("note: Candle's heights are relative to its first probe, at X 0.0000 "
                            "Y 0.0000: Z zero must be set where Candle's first probe touched\n"),
            std::string::npos)
      << import.err;
  auto record = Record();
  EXPECT_EQ(record["units"], "mm");
  EXPECT_EQ(record["units-from"], "file");
  EXPECT_EQ(record["heights-from"], "first-probe");
  EXPECT_EQ(record["first-probe"], "0.0000,0.0000");

  WriteFileBytes(dir_.File("part.nc"), "G21\nG0 Z5\nG0 X2 Y2\nG1 Z-0.1 F100\nG1 X18 Y8\nM2\n");
  const ProcessResult run = Cli({"run", "part.nc"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.err.find("\nprobe map imported from " + dir_.File("board.map") +
                         " (Candle map (version 3)) at " + record["imported"] +
                         ", in mm, read without probe offset and calibration, heights relative "
                         "to the first probe (Z zero where it touched)\n"),
            std::string::npos)
      << run.err;
}

// Two files named .probe: bCNC's (a header of the grid) and one of three numbers a line
// that cncjs' loader also reads: told apart by their first lines, each read on its grid.
TEST_F(CliMapsTest, TheTwoProbeFilesAreToldApart) {
  const std::string bcnc =
      "0 20 3\n5 15 2\n-10 3 10\n\n\n"
      "0 5 -0.1\n10 5 0.05\n20 5 0.125\n\n0 15 -0.2\n10 15 0\n20 15 1e-05\n\n";
  const std::string cncjs =
      "0 5 -0.1 0 0 0 0 0 0\n10 5 0.05 0 0 0 0 0 0\n20 5 0.125 0 0 0 0 0 0\n"
      "0 15 -0.2 0 0 0 0 0 0\n10 15 0 0 0 0 0 0 0\n20 15 0.00001 0 0 0 0 0 0\n";
  for (const auto& [text, format] : {std::pair{bcnc, "bcnc"}, std::pair{cncjs, "cncjs"}}) {
    SCOPED_TRACE(format);
    WriteFileBytes(dir_.File("bed.probe"), text);
    const ProcessResult import = Cli({"--units", "mm", "maps", "import", "bed.probe"});
    ASSERT_EQ(import.exitStatus, 0) << import.err;
    EXPECT_EQ(Record()["map-format"], format);
    auto settings = Settings();
    EXPECT_EQ(settings["XPTS"] + "x" + settings["YPTS"], "3x2");
    EXPECT_EQ(settings["YSTR"] + " " + settings["YEND"], "5.0000 15.0000");
    EXPECT_EQ(ReadFileBytes(dir_.File("scan.csv")),
              "0.0000,5.0000,-0.1000\n0.0000,15.0000,-0.2000\n10.0000,15.0000,0.0000\n"
              "10.0000,5.0000,0.0500\n20.0000,5.0000,0.1250\n20.0000,15.0000,0.0000\n");
  }
  // bCNC's file read with cncjs' layout is refused at its header, not read with it.
  const ProcessResult forced =
      Cli({"--units", "mm", "--format", "cncjs", "maps", "import", "bed.probe"});
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;  // the cncjs file is there now
  WriteFileBytes(dir_.File("bed.probe"), bcnc);
  const ProcessResult refused =
      Cli({"--units", "mm", "--format", "cncjs", "maps", "import", "bed.probe"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "Map Import Failed.\n" + dir_.File("bed.probe") +
                             " (read as cncjs autolevel probe file, as given): line 1: 3 fields, "
                             "where each line of a cncjs probe file holds 9 (x y z a b c u v w)\n");
}

// A file that does not state its units is refused until they are given, changing nothing;
// once imported, the earlier scan.csv and its record are kept beside it.
TEST_F(CliMapsTest, AFileWithoutUnitsIsRefusedAndTheEarlierMapIsKept) {
  const std::string mesh = "0.0 0.0 -0.5\n0.0 10.0 -0.25\n20.0 0.0 0.5\n20.0 10.0 0.75\n";
  WriteFileBytes(dir_.File("mesh.xyz"), mesh);
  WriteFileBytes(dir_.File("scan.csv"), testing::FlatScan());
  WriteFileBytes(dir_.File("scan.rec"), "orvane-map-record=1\nunits=mm\npoints=4,4\n");
  const ProcessResult refused = Cli({"maps", "import", "mesh.xyz"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "Map Import Failed.\n" + dir_.File("mesh.xyz") +
                             ": the file (Universal Gcode Sender mesh) does not state its units: "
                             "give them (--units mm|inch)\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("scan.csv")), testing::FlatScan());
  EXPECT_FALSE(FileExists(dir_.File("scan.csv.orig")));
  EXPECT_FALSE(FileExists(dir_.File("SETTINGS.SAV")));

  const ProcessResult import = Cli({"--units", "inch", "maps", "import", "mesh.xyz"});
  ASSERT_EQ(import.exitStatus, 0) << import.err;
  EXPECT_EQ(ReadFileBytes(dir_.File("scan.csv.orig")), testing::FlatScan());
  EXPECT_EQ(ReadFileBytes(dir_.File("scan.rec.orig")),
            "orvane-map-record=1\nunits=mm\npoints=4,4\n");
  EXPECT_NE(import.err.find("note: the earlier scan.csv kept as " + dir_.File("scan.csv.orig") +
                            ", its record as " + dir_.File("scan.rec.orig") + "\n"),
            std::string::npos)
      << import.err;
  auto record = Record();
  EXPECT_EQ(record["units"], "inch");
  EXPECT_EQ(record["units-from"], "operator");
  // --units gave the map's units: the probing programs' stay as they were.
  EXPECT_EQ(Settings()["PUNT"], "0");

  // Imported again over a scan.csv without a record: no earlier record stays beside it.
  std::filesystem::remove(dir_.File("scan.rec"));
  ASSERT_EQ(Cli({"--units", "inch", "maps", "import", "mesh.xyz"}).exitStatus, 0);
  EXPECT_FALSE(FileExists(dir_.File("scan.rec.orig")));
}

// Run reads an imported map as the surface: the job's probe offset and calibration, which
// stay the job's for the next Map, are not applied, and Run does not refuse the job for
// them. Its checks apply as to a map Orvane probed: a chip is refused.
TEST_F(CliMapsTest, RunReadsAnImportedMapWithoutTheJobsOffsetsAndChecksIt) {
  WriteFileBytes(dir_.File("SETTINGS.SAV"), "XOFF=3\nYOFF=-2\nPCAL=1\nSVER=2\n");
  WriteFileBytes(dir_.File("part.nc"), "G21\nG0 Z5\nG0 X0 Y0\nG1 Z-0.5 F100\nG1 X20 Y10\nM2\n");
  std::string mesh;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) {
      mesh += std::to_string(column * 20 / 3.0) + " " + std::to_string(row * 5.0) + " " +
              std::to_string(0.25 + 0.01 * column) + " 0 0 0 0 0 0\n";
    }
  }
  WriteFileBytes(dir_.File("bed.txt"), mesh);
  ASSERT_EQ(Cli({"--units", "mm", "maps", "import", "bed.txt"}).exitStatus, 0);
  auto settings = Settings();
  EXPECT_EQ(settings["XOFF"], "3.0000");
  EXPECT_EQ(settings["PCAL"], "1.0000");

  const ProcessResult run = Cli({"run", "part.nc"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The cut at X 20 Y 10 lies on the map's last point, 0.28 high: -0.5 + 0.28.
  const std::string output = ReadFileBytes(dir_.File("AutoRun/part_RUN.nc"));
  EXPECT_NE(output.find("X20.000000 Y10.000000 Z-0.220000"), std::string::npos) << output;

  // A chip under one inner point: Run's check of suspect points refuses it.
  std::string chipped = mesh;
  const std::string point = std::to_string(20 / 3.0) + " " + std::to_string(5.0) + " ";
  const std::size_t at = chipped.find(point) + point.size();
  chipped.replace(at, chipped.find(' ', at) - at, "1.25");
  WriteFileBytes(dir_.File("bed.txt"), chipped);
  ASSERT_EQ(Cli({"--units", "mm", "maps", "import", "bed.txt"}).exitStatus, 0);
  const ProcessResult suspect = Cli({"run", "part.nc"});
  EXPECT_EQ(suspect.exitStatus, 1);
  EXPECT_NE(suspect.err.find("1 suspect point"), std::string::npos) << suspect.err;
  EXPECT_NE(suspect.err.find("column 2 row 2"), std::string::npos) << suspect.err;

  // No point of it is probed again, and no grbl log answers it: both refused, the map as
  // it was.
  const ProcessResult reprobe = Cli({"--controller", "linuxcnc", "--reprobe", "map", "part.nc"});
  EXPECT_EQ(reprobe.exitStatus, 1);
  EXPECT_NE(reprobe.err.find("scan.rec records a map imported from " + dir_.File("bed.txt")),
            std::string::npos)
      << reprobe.err;
  WriteFileBytes(dir_.File("console.log"),
                 "$#\n[G54:0.000,0.000,0.000]\n[PRB:0.000,0.000,0.100:1]\n");
  const ProcessResult log = Cli({"--controller", "grbl", "probes", "console.log"});
  EXPECT_EQ(log.exitStatus, 1);
  EXPECT_NE(log.err.find("Probe Log Import Failed.\nscan.rec records a map imported from " +
                         dir_.File("bed.txt") +
                         ", which no probing program answers: Map again for this job, which "
                         "writes the probing program and its record, then probe and import the "
                         "log\n"),
            std::string::npos)
      << log.err;
  EXPECT_EQ(ReadFileBytes(dir_.File("scan.csv")).substr(0, 21), "0.0000,0.0000,0.2500\n");
}

// A map probed with Orvane, exported in each format and imported again: the same
// scan.csv within the format's decimals, Candle's less its first point's height.
TEST_F(CliMapsTest, EachFormatExportedAndImportedGivesTheSameMap) {
  WriteFileBytes(dir_.File("board.nc"),
                 "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.1 F100\nG1 X40 Y30\nG0 Z5\nM2\n");
  ASSERT_EQ(Cli({"--controller", "linuxcnc", "--calibration", "0", "--area", "0,0,40,30",
                 "--points", "6,5", "map", "board.nc"})
                .exitStatus,
            0);
  const std::string probed = testing::GridScan(0, 0, 40, 30, 6, 5, [](double x, double y) {
    return 0.3 + 0.0123 * x - 0.0217 * y + 0.0004 * x * y;
  });
  const std::vector<ScanPoint> expected = ScanPoints(probed);
  const double first = expected.front().z;
  const std::string record = ReadFileBytes(dir_.File("scan.rec"));
  for (const MapFormatInfo& info : MapFormats()) {
    SCOPED_TRACE(info.name);
    WriteFileBytes(dir_.File("scan.csv"), probed);
    WriteFileBytes(dir_.File("scan.rec"), record);
    const std::string file = dir_.File("exported" + std::string(info.extension));
    const ProcessResult exported = Cli({"maps", "export", std::string(info.name), file});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out, "height map written to " + file + "\n");

    const ProcessResult imported = Cli({"--units", "mm", "maps", "import", file});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(Record()["map-format"], info.name);
    const std::vector<ScanPoint> back = ScanPoints(ReadFileBytes(dir_.File("scan.csv")));
    ASSERT_EQ(back.size(), expected.size());
    const bool candle = info.format == MapFormat::kCandle || info.format == MapFormat::kCandleOld;
    // Candle's border has two decimals; bCNC's numbers six digits.
    const double tolerance = candle ? 0.005 : 0.00005;
    for (std::size_t k = 0; k < back.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(back[k].x, expected[k].x, tolerance);
      EXPECT_NEAR(back[k].y, expected[k].y, tolerance);
      EXPECT_NEAR(back[k].z, expected[k].z - (candle ? first : 0.0), 0.00005 + 1e-12);
    }
  }
}

// Export needs a map Run could read: without scan.csv it fails as Run does, and a format
// that cannot hold the map says why, the file left as it was.
TEST_F(CliMapsTest, ExportFailsAsRunDoesAndWhenTheFormatCannotHoldTheMap) {
  const ProcessResult missing = Cli({"maps", "export", "ugs", "out.xyz"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.err.rfind("Can't Open SCAN.CSV.\n", 0), 0u) << missing.err;
  EXPECT_FALSE(FileExists(dir_.File("out.xyz")));

  // A scan.csv without a record: its units are not known, which Candle's maps need.
  WriteFileBytes(dir_.File("SETTINGS.SAV"), "XEND=20\nYEND=10\nSVER=2\n");
  WriteFileBytes(dir_.File("scan.csv"), testing::FlatScan());
  WriteFileBytes(dir_.File("out.map"), "kept");
  const ProcessResult candle = Cli({"maps", "export", "candle", "out.map"});
  EXPECT_EQ(candle.exitStatus, 1);
  EXPECT_EQ(candle.err,
            "Map Export Failed.\nthe probe map is not written as Candle map (version 3): a Candle "
            "map is in millimetres, and the map's units are not known\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("out.map")), "kept");
  const ProcessResult ugs = Cli({"maps", "export", "ugs", "out.xyz"});
  ASSERT_EQ(ugs.exitStatus, 0) << ugs.err;
  EXPECT_EQ(ugs.err,
            "note: numbers in units not known (scan.csv has no record), which the file does not "
            "state either\n");
}

}  // namespace
}  // namespace orvane
