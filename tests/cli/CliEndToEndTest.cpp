// orvane-cli run as a machinist would run it, on files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::FlatScan;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A square profile with one arc, from (0, 0) to (20, 10), and a move that relies on the
// previous motion word (the strict reading copies it, and X is unknown to it until the
// cut back to the start gives X again).
constexpr const char* kProgram =
    "(PART)\n"
    "G21 G90\n"
    "G0 Z5\n"
    "G0 X0 Y0\n"
    "G1 Z-1 F100\n"
    "G1 X20 F300\n"
    "G2 X20 Y10 I0 J5\n"
    "X0\n"
    "G1 X0 Y0\n"
    "G0 Z5\n"
    "M30\n";

// What orvane-cli says of a question it could not ask.
constexpr const char* kAdoptNotAsked =
    "note: \"Use Min/Max values for probe Start/End positions?\" not asked (standard input is "
    "not a terminal): give --adopt to answer Yes\n";
constexpr const char* kMapAnywayNotAsked =
    "note: \"Min/Max values are differnt from Start/End positions. Map anyway?\" not asked "
    "(standard input is not a terminal): give --yes to answer Yes\n";

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir_.File("part.nc"), kProgram);
    std::filesystem::create_directory(dir_.File("AutoRun"));
  }

  ProcessResult Run(std::vector<std::string> args) {
    return testing::RunProcess(testing::CliPath(), testing::WithOriginalReading(std::move(args)),
                               dir_.path());
  }

  // Every file below the folder with its bytes.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
      if (entry.is_regular_file())
        files[entry.path().string()] = ReadFileBytes(entry.path().string());
    }
    return files;
  }

  TempDir dir_;
};

TEST_F(CliTest, HelpAndVersion) {
  ProcessResult help = Run({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("Usage: orvane-cli [OPTIONS] COMMAND FILE"), std::string::npos);
  ProcessResult version = Run({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "orvane-cli 2.0\n");
}

TEST_F(CliTest, UsageErrorExitsWithTwoAndTouchesNoFile) {
  WriteFileBytes(dir_.File("SETTINGS.SAV"), "XSTR=7\n");
  auto before = Snapshot();
  ProcessResult r = Run({"--save", "--points", "1,8", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find("invalid value '1,8' for option '--points'"), std::string::npos);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, ScanPrintsTheExtentAndWritesTheOriginalToolpath) {
  ProcessResult r = Run({"scan", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "X 0.0000 20.0000 Y 0.0000 10.0000 Z -1.0000 5.0000\n");
  // The area (0, 0) - (0, 0) differs from the extent: not adopted without --adopt.
  EXPECT_EQ(r.err, kAdoptNotAsked);
  ProcessResult adopted = Run({"--adopt", "scan", "part.nc"});
  EXPECT_EQ(adopted.err, "");
  EXPECT_TRUE(FileExists(dir_.File("DRAWOG.TMP")));
}

TEST_F(CliTest, InputThatCannotBeOpened) {
  const std::pair<const char*, const char*> cases[] = {
      {"missing.nc", "No such file or directory"},
      {"AutoRun", "Is a directory"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    ProcessResult r = Run({"scan", file});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "Can't Open Input File.\n" + dir_.File(file) + ": " + reason + "\n");
    EXPECT_FALSE(FileExists(dir_.File("DRAWOG.TMP")));
  }
}

TEST_F(CliTest, MapWritesTheProbingProgramIntoAutoRun) {
  ProcessResult r = Run({"--area", "0,0,20,10", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string program = ReadFileBytes(dir_.File("AutoRun/part_MAP.nc"));
  EXPECT_EQ(program.rfind("G53Z0\nL21\nG0X0.0000Y0.0000\nG0Z3.0000\n", 0), 0u) << program;
}

// grbl from end to end: the program, the sender's console answering each probe, the log
// into scan.csv, and Run from it.
TEST_F(CliTest, GrblProgramThenItsConsoleLogThenRun) {
  ProcessResult map =
      Run({"--area", "0,0,20,10", "--no-autorun", "--controller", "grbl", "--probe-depth", "4",
           "--probe-feed", "30", "--calibration", "0", "--save", "map", "part.nc"});
  ASSERT_EQ(map.exitStatus, 0) << map.err;
  const std::string settings = ReadFileBytes(dir_.File("SETTINGS.SAV"));
  EXPECT_NE(settings.find("ARUN=0\nMODL=0\nCTRL=2\nPDEP=4.0000\nPFED=30.0000\nPUNT=0\n"),
            std::string::npos)
      << settings;

  // The console: grbl's "ok" after every line and a probe result in machine coordinates,
  // the work offset being (100, 50, -20): at each point the seek's, 0.02 lower than the
  // slow touch's, which is the one kept; the first point probed again last reads as it did.
  std::string log = "Grbl 1.1h ['$' for help]\n";
  std::string over;  // the last move across
  int probes = 0;
  for (const std::string& line : testing::SplitLines(ReadFileBytes(dir_.File("part_MAP.nc")))) {
    log += line + "\n";
    if (line.starts_with("G0 X")) over = line;
    if (line.starts_with("G38.2")) {
      const double x = std::stod(over.substr(over.find('X') + 1));
      const double y = std::stod(over.substr(over.find('Y') + 1));
      const int point = probes / 2 < 16 ? probes / 2 : 0;
      const double seekOvershoot = probes++ % 2 == 0 ? -0.02 : 0.0;
      log += "[PRB:" + std::to_string(x + 100) + "," + std::to_string(y + 50) + "," +
             std::to_string(-20 + 0.01 * point + seekOvershoot) + ":1]\n";
    }
    log += "ok\n";
  }
  ASSERT_EQ(probes, 34);
  WriteFileBytes(dir_.File("console.log"), log);

  ProcessResult noOffset = Run({"probes", "console.log"});
  EXPECT_EQ(noOffset.exitStatus, 1);
  EXPECT_EQ(noOffset.err,
            "Probe Log Import Failed.\nThe log reports no work offset: send $# before saving the "
            "log (its [G54:...] line), or give the offset.\n");
  EXPECT_FALSE(FileExists(dir_.File("scan.csv")));

  ProcessResult import = Run({"--work-offset", "100,50,-20", "probes", "console.log"});
  ASSERT_EQ(import.exitStatus, 0) << import.err;
  EXPECT_EQ(import.out, "16 probe results (mm) written to " + dir_.File("scan.csv") + "\n");
  const std::vector<std::string> scan = testing::SplitLines(ReadFileBytes(dir_.File("scan.csv")));
  ASSERT_EQ(scan.size(), 16U);
  EXPECT_EQ(scan[0], "0.0000,0.0000,0.0000");
  EXPECT_EQ(scan[5], "6.6667,6.6667,0.0500");  // the second column runs down

  ProcessResult run = Run({"run", "part.nc"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(FileExists(dir_.File("part_RUN.nc")));
  EXPECT_NE(run.err.find("the first point probed again at the end reads Z 0.0000, its first "
                         "touch Z 0.0000: 0.0000 mm apart"),
            std::string::npos)
      << run.err;

  // The usual recovery: "$#", a run stopped by an alarm after its first probe, the
  // program run again. The last complete run is taken with the offset of "$#", and said
  // so; Z zero set again after "$#" refuses the log.
  const std::string offsets =
      "$#\n[G54:100.000,50.000,-20.000]\n[G92:0.000,0.000,0.000]\n[TLO:0.000]\nok\n";
  const std::string firstProbeOnly = log.substr(0, log.find("ok\n", log.find("[PRB:")) + 3);
  const std::string recovered = offsets + firstProbeOnly + "ALARM:4\n" + log;
  WriteFileBytes(dir_.File("console.log"), recovered);
  ProcessResult again = Run({"probes", "console.log"});
  ASSERT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_NE(again.err.find("note: The log holds 2 runs of the probing program; the results of "
                           "run 2, the last complete one"),
            std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("note: Work offset: G54 100.000,50.000,-20.000 from the $# report on "
                           "log line 2"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(testing::SplitLines(ReadFileBytes(dir_.File("scan.csv")))[5], "6.6667,6.6667,0.0500");

  WriteFileBytes(dir_.File("console.log"), recovered + "G10 L20 P1 Z0\nok\n");
  ProcessResult stale = Run({"probes", "console.log"});
  EXPECT_EQ(stale.exitStatus, 1);
  EXPECT_NE(stale.err.find("The work offset was changed after the $# report on log line 2: G10 "
                           "L20 P1 Z0 on log line"),
            std::string::npos)
      << stale.err;
}

// The probe cycle's start calibration under a G38.2 controller: 0 instead, said so; a
// calibration given on the command line stays.
TEST_F(CliTest, G38ControllerTakesCalibrationZeroUnlessGiven) {
  ProcessResult fitted =
      Run({"--area", "0,0,20,10", "--no-autorun", "--controller", "linuxcnc", "map", "part.nc"});
  ASSERT_EQ(fitted.exitStatus, 0) << fitted.err;
  EXPECT_EQ(fitted.err.rfind("note: Probe Calibration set to 0 for LinuxCNC (G38.2): 1 is the "
                             "probe cycle's value",
                             0),
            0U)
      << fitted.err;
  // The approach height is the clearance alone.
  EXPECT_NE(ReadFileBytes(dir_.File("part_MAP.nc")).find("G0 Z2.0000\n"), std::string::npos);

  ProcessResult given = Run({"--area", "0,0,20,10", "--no-autorun", "--controller", "linuxcnc",
                             "--calibration", "1", "map", "part.nc"});
  ASSERT_EQ(given.exitStatus, 0) << given.err;
  EXPECT_EQ(given.err.find("Probe Calibration set"), std::string::npos) << given.err;
  EXPECT_NE(ReadFileBytes(dir_.File("part_MAP.nc")).find("G0 Z3.0000\n"), std::string::npos);
}

TEST_F(CliTest, QuestionsAreAnsweredNoWithoutATerminal) {
  // The cuts reach X 20, beyond the area: without --yes the question is declined. The
  // area given answers the offer to take the extent.
  ProcessResult r = Run({"--area", "0,0,15,10", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, std::string(kMapAnywayNotAsked) +
                       "Map File Creation Failed.\n"
                       "the cuts reach X 0.0000 to 20.0000, Y 0.0000 to 10.0000, beyond the probe "
                       "area X 0.0000 to 15.0000, Y 0.0000 to 10.0000, and \"Map anyway?\" was not "
                       "answered Yes\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_MAP.nc")));
  EXPECT_FALSE(FileExists(dir_.File("SETTINGS.SAV")));

  ProcessResult yes = Run({"--area", "0,0,15,10", "--yes", "map", "part.nc"});
  EXPECT_EQ(yes.exitStatus, 0) << yes.err;
  EXPECT_TRUE(FileExists(dir_.File("AutoRun/part_MAP.nc")));
}

// The question comes only when a cut reaches beyond the probe area: rapids may go
// anywhere (the program's rapids reach Z 5 and its cuts X 0 to 20, Y 0 to 10).
TEST_F(CliTest, RunAsksOnlyWhenACutReachesBeyondTheArea) {
  const struct {
    const char* area;
    double xStart, yStart, xEnd, yEnd;
    bool asks;
  } cases[] = {
      {"0,0,20,10", 0, 0, 20, 10, false},                      // the extent itself
      {"-5,-5,30,20", -5, -5, 30, 20, false},                  // around it
      {"0.0005,0,20,10.0009", 0.0005, 0, 20, 10.0009, false},  // within 0.001 of the cuts
      {"0.002,0,20,10", 0.002, 0, 20, 10, true},               // a cut 0.002 outside
      {"0,0,20,9.5", 0, 0, 20, 9.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    WriteFileBytes(dir_.File("scan.csv"), testing::GridScan(c.xStart, c.yStart, c.xEnd, c.yEnd, 4,
                                                            4, [](double, double) { return 1.0; }));
    std::filesystem::remove(dir_.File("AutoRun/part_RUN.nc"));
    ProcessResult r = Run({"--area", c.area, "run", "part.nc"});
    const bool asked = r.err.find("Run anyway?\" not asked") != std::string::npos;
    EXPECT_EQ(asked, c.asks) << r.err;
    EXPECT_EQ(r.exitStatus, c.asks ? 1 : 0) << r.err;
    EXPECT_EQ(FileExists(dir_.File("AutoRun/part_RUN.nc")), !c.asks);
  }
}

// Map keeps the job it used, so that a plain run reads the same grid; --no-save keeps
// SETTINGS.SAV as it was, and a map that failed saves nothing.
TEST_F(CliTest, MapSavesItsJobForTheRunThatFollows) {
  struct Case {
    int columns, rows;
    const char* firstLines;  // the counts among the twelve lines: the nearest of 4, 8, ...
    const char* exactLines;
  };
  const Case cases[] = {
      {8, 4, "XSEL=1\nYSEL=0\n", "\nXPTS=8\nYPTS=4\n"},
      {3, 7, "XSEL=0\nYSEL=1\n", "\nXPTS=3\nYPTS=7\n"},
  };
  std::string settings;
  for (const Case& c : cases) {
    const std::string points = std::to_string(c.columns) + "," + std::to_string(c.rows);
    SCOPED_TRACE(points);
    ProcessResult map =
        Run({"--area", "-2,-1,22,11", "--points", points, "--no-autorun", "map", "part.nc"});
    ASSERT_EQ(map.exitStatus, 0) << map.err;
    EXPECT_EQ(map.err, "");
    settings = ReadFileBytes(dir_.File("SETTINGS.SAV"));
    EXPECT_NE(settings.find(std::string(c.firstLines) +
                            "XSTR=-2.0000\nYSTR=-1.0000\nXEND=22.0000\nYEND=11.0000\n"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find(c.exactLines), std::string::npos) << settings;
    EXPECT_NE(settings.find("ARUN=0\n"), std::string::npos) << settings;

    // The probing results of that grid, as the machine writes them after the program.
    auto flat = [](double, double) { return 1.0; };
    WriteFileBytes(dir_.File("scan.csv"),
                   testing::GridScan(-2, -1, 22, 11, c.columns, c.rows, flat));
    ProcessResult run = Run({"run", "part.nc"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err.find("not asked"), std::string::npos) << run.err;
    EXPECT_TRUE(FileExists(dir_.File("part_RUN.nc")));
  }
  // The 4 x 8 points XSEL and YSEL stand for are not the job's grid.
  WriteFileBytes(dir_.File("scan.csv"),
                 testing::GridScan(-2, -1, 22, 11, 4, 8, [](double, double) { return 1.0; }));
  ProcessResult listedGrid = Run({"run", "part.nc"});
  EXPECT_EQ(listedGrid.exitStatus, 1);
  EXPECT_NE(listedGrid.err.find("32 result lines, but 3 x 7 points need 21"), std::string::npos)
      << listedGrid.err;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-save", "--area", "0,0,20,10", "map", "part.nc"},
        std::vector<std::string>{"--area", "0,0,10,10", "map", "part.nc"}}) {
    SCOPED_TRACE(args[1]);
    ProcessResult other = Run(args);
    EXPECT_EQ(ReadFileBytes(dir_.File("SETTINGS.SAV")), settings);
  }
}

// The probing program approaches each point at the clearance above Z zero, which it
// takes to be the work's top: a program zeroed on the spoilboard is asked about.
TEST_F(CliTest, MapAsksAboutAProgramThatStartsCuttingAboveTheApproachHeight) {
  WriteFileBytes(dir_.File("board.nc"),
                 "G21 G90\nG0 Z30\nG0 X0 Y0\nG1 Z25 F100\nG1 X20\nG1 Y10\nG1 Z17\n"
                 "G1 X0\nG0 Z30\nM30\n");
  ProcessResult refused = Run({"--area", "0,0,20,10", "map", "board.nc"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err,
            "note: \"The program starts cutting above the probe's approach height; the probing "
            "program assumes Z zero on the work's top. Map anyway?\" not asked (standard input "
            "is not a terminal): give --yes to answer Yes\n"
            "Map File Creation Failed.\n"
            "the first cut is at Z25.0000, above the probe's approach height Z3.0000 (Z zero on "
            "the spoilboard?), and \"Map anyway?\" was not answered Yes\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/board_MAP.nc")));
  EXPECT_FALSE(FileExists(dir_.File("SETTINGS.SAV")));

  ProcessResult yes = Run({"--yes", "--area", "0,0,20,10", "map", "board.nc"});
  EXPECT_EQ(yes.exitStatus, 0) << yes.err;
  EXPECT_TRUE(FileExists(dir_.File("AutoRun/board_MAP.nc")));

  // A higher approach clears the work; the program zeroed on the work's top never asks
  // (it rapids to Z5, then plunges to its first cut at Z-1).
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--clearance", "24", "--area", "0,0,20,10", "map", "board.nc"},
        std::vector<std::string>{"--area", "0,0,20,10", "map", "part.nc"}}) {
    SCOPED_TRACE(args.back());
    ProcessResult asksNothing = Run(args);
    EXPECT_EQ(asksNothing.exitStatus, 0) << asksNothing.err;
    EXPECT_EQ(asksNothing.err, "");
  }
}

TEST_F(CliTest, AdoptTakesTheExtentAsTheProbeArea) {
  ProcessResult r = Run({"--adopt", "--save", "--no-autorun", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(FileExists(dir_.File("part_MAP.nc")));
  std::string settings = ReadFileBytes(dir_.File("SETTINGS.SAV"));
  EXPECT_NE(settings.find("XEND=20.0000\nYEND=10.0000\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ARUN=0\n"), std::string::npos);
}

TEST_F(CliTest, SettingsFromTheProgramFolderAreUsedAndBadIndicesReadAsFourPoints) {
  WriteFileBytes(dir_.File("SETTINGS.SAV"),
                 "XSEL=60\nYSEL=1\nXSTR=0\nYSTR=0\nXEND=20\nYEND=10\nARUN=0\n");
  ProcessResult r = Run({"map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  std::string program = ReadFileBytes(dir_.File("part_MAP.nc"));
  // 4 x 8 points: 4 + 2 * 32 + 3 lines.
  EXPECT_EQ(std::count(program.begin(), program.end(), '\n'), 71);
}

// An exact count beside an XSEL it does not round to (a hand changed one of them): XSEL's
// count is taken, and said, unless --points gives the counts.
TEST_F(CliTest, AnExactCountThatDisagreesWithItsListEntryIsNamed) {
  WriteFileBytes(dir_.File("SETTINGS.SAV"),
                 "XSEL=1\nYSEL=0\nXSTR=0\nYSTR=0\nXEND=20\nYEND=10\nARUN=0\nXPTS=35\nYPTS=3\n");
  ProcessResult r = Run({"--no-save", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "note: SETTINGS.SAV: XPTS=35 does not round to XSEL=1: 8 points along X taken, as "
            "XSEL=1 gives\n");
  std::string program = ReadFileBytes(dir_.File("part_MAP.nc"));
  EXPECT_EQ(std::count(program.begin(), program.end(), '\n'), 4 + 2 * 8 * 3 + 3);

  ProcessResult given = Run({"--no-save", "--points", "35,3", "map", "part.nc"});
  EXPECT_EQ(given.exitStatus, 0) << given.err;
  EXPECT_EQ(given.err, "");
  program = ReadFileBytes(dir_.File("part_MAP.nc"));
  EXPECT_EQ(std::count(program.begin(), program.end(), '\n'), 4 + 2 * 35 * 3 + 3);
}

TEST_F(CliTest, RunWritesTheCompensatedProgramAndWarnsOfUncompensatedMoves) {
  WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  ProcessResult r = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "warning: 1 moves copied without compensation (first at line 8)\n"
            "7 moves compensated\n1 moves copied without compensation (line 8)\n"
            "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                std::string(testing::kNoRecordNote));
  std::string program = ReadFileBytes(dir_.File("AutoRun/part_RUN.nc"));
  EXPECT_NE(program.find("Z-0.750000 F100\n"), std::string::npos) << program;
  EXPECT_NE(program.find("\nX0\n"), std::string::npos);
  EXPECT_TRUE(FileExists(dir_.File("DRAWMD.TMP")));
  EXPECT_TRUE(FileExists(dir_.File("DRAWNG.TMP")));
}

TEST_F(CliTest, RunFailuresShowTheirMessage) {
  ProcessResult noScan = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(noScan.exitStatus, 1);
  EXPECT_EQ(noScan.err,
            "Can't Open SCAN.CSV.\n" + dir_.File("scan.csv") + ": No such file or directory\n");

  WriteFileBytes(dir_.File("scan.csv"), "0,0,3\n");
  ProcessResult badCount = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(badCount.exitStatus, 1);
  EXPECT_EQ(badCount.err, "CSV File Error.\n" + dir_.File("scan.csv") +
                              ": 1 result lines, but 4 x 4 points need 16\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_RUN.nc")));
}

TEST_F(CliTest, DeclinedRunKeepsTheEarlierOutput) {
  WriteFileBytes(dir_.File("AutoRun/part_RUN.nc"), "earlier output\n");
  // The results of a grid over (0, 0) - (15, 10), short of the cuts at X 20.
  WriteFileBytes(dir_.File("scan.csv"),
                 testing::GridScan(0, 0, 15, 10, 4, 4, [](double, double) { return 1.0; }));
  ProcessResult r = Run({"--area", "0,0,15,10", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err,
            "note: \"Min/Max values are differnt from Start/End positions. Run anyway?\" not "
            "asked (standard input is not a terminal): give --yes to answer Yes\n"
            "File Creation Failed.\n"
            "the cuts reach X 0.0000 to 20.0000, Y 0.0000 to 10.0000, beyond the probe area X "
            "0.0000 to 15.0000, Y 0.0000 to 10.0000, and \"Run anyway?\" was not answered Yes\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("AutoRun/part_RUN.nc")), "earlier output\n");
}

TEST_F(CliTest, SaveWritesTheSettingsEvenWhenTheCommandFailed) {
  ProcessResult r = Run(
      {"--save", "--area", "1,2,3,4", "--points", "8,12", "--split", "surface", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  std::string settings = ReadFileBytes(dir_.File("SETTINGS.SAV"));
  EXPECT_EQ(settings,
            "PDIR=" + dir_.path() +
                "\nXSEL=1\nYSEL=2\nXSTR=1.0000\nYSTR=2.0000\nXEND=3.0000\n"
                "YEND=4.0000\nXOFF=0.0000\nYOFF=0.0000\nPCLR=2.0000\nPCAL=1.0000\n"
                "ARUN=1\nMODL=0\nCTRL=0\nPDEP=4.0000\nPFED=10.0000\nPUNT=0\nSPLT=1\nHMAP=0\n"
                "HEXG=0\nHCOL=0\nXPTS=8\nYPTS=12\nSUNT=0\nRETR=0\nSEEK=60.0000\nLTCH=0.2000\n"
                "TUCH=0\nRAPD=1000.0000\nSVER=2\n");
}

// Over a flat surface the surface rule writes only the ends of the fixed rule's moves.
TEST_F(CliTest, SplitRuleFromTheOptionOrTheSettings) {
  WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  // The strict reading, the split rule from the option, the settings or the default.
  std::string note;
  auto runOutput = [this, &note](std::vector<std::string> args) {
    args.insert(args.begin(), "--no-modal");
    args.insert(args.end(), {"--area", "0,0,20,10", "run", "part.nc"});
    ProcessResult r = testing::RunProcess(testing::CliPath(), args, dir_.path());
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    note = r.err.substr(0, r.err.find("warning:"));  // the copied arc's warning aside
    return testing::SplitLines(ReadFileBytes(dir_.File("AutoRun/part_RUN.nc")));
  };
  const std::vector<std::string> fixed = runOutput({"--split", "fixed"});
  const std::vector<std::string> surface = runOutput({});
  EXPECT_EQ(surface, runOutput({"--split", "surface"}));
  // The arc's chords are one line each under both rules; the straight cuts are what differ.
  EXPECT_LT(surface.size() * 5, fixed.size());
  // The motion word and the coordinates: a feed rate goes on the first line of a move.
  auto motion = [](std::vector<std::string> lines) {
    for (std::string& line : lines) {
      if (std::size_t z = line.find(" Z"); line.starts_with("G") && z != std::string::npos) {
        line = line.substr(0, line.find(' ', z + 1));
      }
    }
    return lines;
  };
  const std::vector<std::string> fixedMotion = motion(fixed);
  auto next = fixedMotion.begin();
  for (const std::string& line : motion(surface)) {
    next = std::find(next, fixedMotion.end(), line);
    ASSERT_NE(next, fixedMotion.end()) << line << " is not among the fixed rule's lines, in order";
  }
  EXPECT_EQ(surface.back(), "M30");

  WriteFileBytes(dir_.File("SETTINGS.SAV"), "SPLT=0\nSVER=2\n");
  EXPECT_EQ(runOutput({}), fixed);
  EXPECT_EQ(note, "");
  EXPECT_EQ(runOutput({"--split", "surface"}), surface);
  // A file from before the version line held SPLT=0 whatever the operator chose: the
  // default holds, and the operator is told.
  WriteFileBytes(dir_.File("SETTINGS.SAV"), "SPLT=0\n");
  EXPECT_EQ(runOutput({}), surface);
  EXPECT_EQ(
      note,
      "note: SETTINGS.SAV is from an older Orvane: now splitting feed moves where the surface "
      "changes plane, the safe defaults; the next save keeps the choice (--save)\n");
  EXPECT_EQ(runOutput({"--split", "fixed"}), fixed);
  EXPECT_EQ(note, "");
}

TEST_F(CliTest, ProgramFolderOptionAndRelativeFile) {
  TempDir other;
  std::filesystem::create_directory(other.File("AutoRun"));
  ProcessResult r = Run({"-C", other.path(), "--area", "0,0,20,10", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(FileExists(other.File("AutoRun/part_MAP.nc")));
  EXPECT_TRUE(FileExists(other.File("DRAWOG.TMP")));
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_MAP.nc")));
}

}  // namespace
}  // namespace orvane
