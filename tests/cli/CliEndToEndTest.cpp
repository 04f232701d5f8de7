// orvane-cli run as a machinist would run it, on files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::FlatScan;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A square profile with one arc, from (0, 0) to (20, 10), and a move that relies on the
// previous motion word.
constexpr const char* kProgram =
    "(PART)\n"
    "G21 G90\n"
    "G0 Z5\n"
    "G0 X0 Y0\n"
    "G1 Z-1 F100\n"
    "G1 X20 F300\n"
    "G2 X20 Y10 I0 J5\n"
    "X0\n"
    "G1 Y0\n"
    "G0 Z5\n"
    "M30\n";

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir_.File("part.nc"), kProgram);
    std::filesystem::create_directory(dir_.File("AutoRun"));
  }

  ProcessResult Run(std::vector<std::string> args) {
    return testing::RunProcess(ORVANE_CLI_PATH, args, dir_.path());
  }

  // Every file below the folder with its bytes.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
      if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(entry.path());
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
  ProcessResult r = Run({"--save", "--points", "6,8", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find("invalid value '6,8' for option '--points'"), std::string::npos);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliTest, ScanPrintsTheExtentAndWritesTheOriginalToolpath) {
  ProcessResult r = Run({"scan", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "X 0.0000 20.0000 Y 0.0000 10.0000 Z -1.0000 5.0000\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(FileExists(dir_.File("DRAWOG.TMP")));
}

TEST_F(CliTest, InputThatCannotBeOpened) {
  for (const char* file : {"missing.nc", "AutoRun"}) {
    SCOPED_TRACE(file);
    ProcessResult r = Run({"scan", file});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "Can't Open Input File.\n");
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

TEST_F(CliTest, QuestionsAreAnsweredNoWithoutATerminal) {
  // The area differs from the extent: without --yes the question is declined.
  auto before = Snapshot();
  ProcessResult r = Run({"--area", "0,0,30,10", "map", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, "Map File Creation Failed.\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_MAP.nc")));

  ProcessResult yes = Run({"--area", "0,0,30,10", "--yes", "map", "part.nc"});
  EXPECT_EQ(yes.exitStatus, 0) << yes.err;
  EXPECT_TRUE(FileExists(dir_.File("AutoRun/part_MAP.nc")));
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

TEST_F(CliTest, RunWritesTheCompensatedProgramAndWarnsOfUncompensatedMoves) {
  WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  ProcessResult r = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "warning: 1 moves copied without compensation (first at line 8)\n");
  std::string program = ReadFileBytes(dir_.File("AutoRun/part_RUN.nc"));
  EXPECT_NE(program.find("Z-0.750000 F100\n"), std::string::npos) << program;
  EXPECT_NE(program.find("\nX0\n"), std::string::npos);
  EXPECT_TRUE(FileExists(dir_.File("DRAWMD.TMP")));
  EXPECT_TRUE(FileExists(dir_.File("DRAWNG.TMP")));
}

TEST_F(CliTest, RunFailuresShowTheirMessage) {
  ProcessResult noScan = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(noScan.exitStatus, 1);
  EXPECT_EQ(noScan.err, "Can't Open SCAN.CSV.\n");

  WriteFileBytes(dir_.File("scan.csv"), "1,2,3\n");
  ProcessResult badCount = Run({"--area", "0,0,20,10", "run", "part.nc"});
  EXPECT_EQ(badCount.exitStatus, 1);
  EXPECT_EQ(badCount.err, "CSV File Error.\n");
  EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_RUN.nc")));
}

TEST_F(CliTest, DeclinedRunKeepsTheEarlierOutput) {
  WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  WriteFileBytes(dir_.File("AutoRun/part_RUN.nc"), "earlier output\n");
  ProcessResult r = Run({"--area", "0,0,30,10", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.err, "File Creation Failed.\n");
  EXPECT_EQ(ReadFileBytes(dir_.File("AutoRun/part_RUN.nc")), "earlier output\n");
}

TEST_F(CliTest, SaveWritesTheSettingsEvenWhenTheCommandFailed) {
  ProcessResult r = Run({"--save", "--area", "1,2,3,4", "--points", "8,12", "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  std::string settings = ReadFileBytes(dir_.File("SETTINGS.SAV"));
  EXPECT_EQ(settings, "PDIR=" + dir_.path() +
                          "\nXSEL=1\nYSEL=2\nXSTR=1.0000\nYSTR=2.0000\nXEND=3.0000\n"
                          "YEND=4.0000\nXOFF=0.0000\nYOFF=0.0000\nPCLR=2.0000\nPCAL=1.0000\n"
                          "ARUN=1\n");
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
