// orvane-cli on hostile input and failing files: no crash, the message the operator
// needs, and no earlier output, settings file or program destroyed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "CliPath.h"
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

constexpr const char* kProgram = "G0 X0 Y0 Z5\nG1 Z-1 F100\nG1 X20 Y10\nG0 Z5\n";
constexpr const char* kArea = "0,0,20,10";
constexpr const char* kEarlierOutput = "(EARLIER OUTPUT)\n";
constexpr const char* kEarlierSettings = "XSTR=1.0000\nARUN=1\n";

class CliFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir_.File("part.nc"), kProgram);
    WriteFileBytes(dir_.File("scan.csv"), FlatScan());
    std::filesystem::create_directory(dir_.File("AutoRun"));
  }

  ProcessResult Run(std::vector<std::string> args, testing::ProcessLimits limits = {}) {
    return testing::RunProcess(testing::CliPath(), testing::WithOriginalReading(std::move(args)),
                               dir_.path(), limits);
  }

  // Every file below the folder with its bytes, the preview's files left out.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
      std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.starts_with("DRAW")) continue;
      files[entry.path().string()] = ReadFileBytes(entry.path().string());
    }
    return files;
  }

  std::string File(const char* name) const { return dir_.File(name); }

  TempDir dir_;
};

// These tests write earlier outputs, the probing program among them, after the fixture's
// scan.csv: Run's age check would speak first whenever the clock ticks between the two,
// so the runs that are about writing answer it with --accept-scan.
TEST_F(CliFaultTest, MissingOrUnusableOutputFolder) {
  struct Case {
    const char* command;
    const char* output;
    const char* message;
  };
  const Case cases[] = {
      {"map", "AutoRun/part_MAP.nc", "Map File Creation Failed.\n"},
      {"run", "AutoRun/part_RUN.nc", "Can't Open Output File.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A missing AutoRun folder is made: a new program folder used to fail here.
    std::filesystem::remove_all(File("AutoRun"));
    ProcessResult made = Run({"--accept-scan", "--area", kArea, c.command, "part.nc"});
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    EXPECT_TRUE(FileExists(File(c.output)));

    std::filesystem::remove_all(File("AutoRun"));
    WriteFileBytes(File("AutoRun"), "not a folder\n");
    auto before = Snapshot();
    ProcessResult r = Run({"--accept-scan", "--area", kArea, c.command, "part.nc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, c.message + File("AutoRun") + ": Not a directory\n");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(CliFaultTest, ReadOnlyOutputFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no read-only folders (chmod)";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
#endif
  WriteFileBytes(File("AutoRun/part_RUN.nc"), kEarlierOutput);
  chmod(File("AutoRun").c_str(), 0555);
  auto before = Snapshot();
  ProcessResult map = Run({"--area", kArea, "map", "part.nc"});
  ProcessResult run = Run({"--accept-scan", "--area", kArea, "run", "part.nc"});
  chmod(File("AutoRun").c_str(), 0755);
  EXPECT_EQ(map.err,
            "Map File Creation Failed.\n" + File("AutoRun/part_MAP.nc") + ": Permission denied\n");
  EXPECT_EQ(run.err,
            "Can't Open Output File.\n" + File("AutoRun/part_RUN.nc") + ": Permission denied\n");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliFaultTest, WriteThatFailsPartWayKeepsEveryEarlierFile) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a file size limit (setrlimit)";
#endif
  // Files may not grow past 64 bytes: every output and the settings fail part-way.
  WriteFileBytes(File("AutoRun/part_MAP.nc"), kEarlierOutput);
  WriteFileBytes(File("AutoRun/part_RUN.nc"), kEarlierOutput);
  WriteFileBytes(File("SETTINGS.SAV"), kEarlierSettings);
  auto before = Snapshot();
  const testing::ProcessLimits limits{64};

  ProcessResult map = Run({"--area", kArea, "map", "part.nc"}, limits);
  EXPECT_EQ(map.exitStatus, 1);
  EXPECT_EQ(map.err,
            "Map File Creation Failed.\n" + File("AutoRun/part_MAP.nc") + ": File too large\n");

  ProcessResult run = Run({"--accept-scan", "--area", kArea, "run", "part.nc"}, limits);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "File Creation Failed.\n" + File("AutoRun/part_RUN.nc") + ": File too large\n");

  ProcessResult save = Run({"--save", "--area", kArea, "scan", "part.nc"}, limits);
  EXPECT_EQ(save.exitStatus, 1);
  EXPECT_EQ(save.err, "orvane-cli: cannot write " + File("SETTINGS.SAV") + ": File too large\n");

  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliFaultTest, InputsThatAreFolders) {
  std::filesystem::remove(File("scan.csv"));
  std::filesystem::create_directory(File("scan.csv"));
  std::filesystem::create_directory(File("SETTINGS.SAV"));
  std::filesystem::create_directory(File("folder.nc"));
  auto before = Snapshot();

  ProcessResult program = Run({"scan", "folder.nc"});
  EXPECT_EQ(program.exitStatus, 1);
  EXPECT_EQ(program.err, "Can't Open Input File.\n" + File("folder.nc") + ": Is a directory\n");

  ProcessResult scan = Run({"--area", kArea, "run", "part.nc"});
  EXPECT_EQ(scan.exitStatus, 1);
  EXPECT_EQ(scan.err, "Can't Open SCAN.CSV.\n" + File("scan.csv") + ": Is a directory\n");

  // The settings are not there to read (defaults) and cannot be saved.
  ProcessResult save = Run({"--save", "--adopt", "scan", "part.nc"});
  EXPECT_EQ(save.exitStatus, 1);
  EXPECT_EQ(save.out, "X 0.0000 20.0000 Y 0.0000 10.0000 Z -1.0000 5.0000\n");
  EXPECT_EQ(save.err, "orvane-cli: cannot write " + File("SETTINGS.SAV") + ": Is a directory\n");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliFaultTest, UnreadableInputs) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot take read permission away with chmod";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
#endif
  chmod(File("part.nc").c_str(), 0);
  ProcessResult program = Run({"scan", "part.nc"});
  chmod(File("part.nc").c_str(), 0644);
  EXPECT_EQ(program.err, "Can't Open Input File.\n" + File("part.nc") + ": Permission denied\n");
  chmod(File("scan.csv").c_str(), 0);
  ProcessResult scan = Run({"--area", kArea, "run", "part.nc"});
  chmod(File("scan.csv").c_str(), 0644);
  EXPECT_EQ(scan.err, "Can't Open SCAN.CSV.\n" + File("scan.csv") + ": Permission denied\n");
}

TEST_F(CliFaultTest, OddFilesAreReadWithoutFault) {
  std::string longLine = "G1 X5 Y5 (" + std::string(5000, 'C') + ")\n";
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 7) % 256));
  struct Case {
    const char* name;
    std::string program;
    std::string scan;
    std::string settings;
  };
  const Case cases[] = {
      {"empty files", "", FlatScan(), ""},
      {"binary program and settings", binary, FlatScan(), binary},
      {"NUL bytes", std::string("G0 X0 Y0 Z1\nG1\0 X9\nG1 X5\n", 26), FlatScan(),
       std::string("XSTR=\0"
                   "5\n",
                   8)},
      {"lines of thousands of characters", std::string(kProgram) + longLine, FlatScan(),
       "PDIR=" + std::string(3000, 'd') + "\n"},
      {"CR-only line ends", "G0 X0 Y0 Z5\rG1 Z-1\rG1 X20 Y10\r", FlatScan(), "XSTR=3\rXEND=9\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(File("part.nc"), c.program);
    WriteFileBytes(File("scan.csv"), c.scan);
    WriteFileBytes(File("SETTINGS.SAV"), c.settings);
    for (const char* command : {"scan", "map", "run"}) {
      SCOPED_TRACE(command);
      // scan.csv was written before map wrote the probing program: Run doubts it. The
      // settings are read, and left as they are.
      ProcessResult r =
          Run({"--yes", "--accept-scan", "--no-save", "--area", kArea, command, "part.nc"});
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_EQ(ReadFileBytes(File("SETTINGS.SAV")), c.settings);
    }
  }
}

TEST_F(CliFaultTest, EmptyOrBinaryResultsAreACsvError) {
  const std::string counted = File("scan.csv") + ": 0 result lines, but 4 x 4 points need 16";
  const std::pair<std::string, std::string> cases[] = {
      {std::string(), counted},
      {std::string("\0\1\2\3", 4), counted},
      // Blank lines that end the file are none; blank lines before a result are lines
      // without theirs.
      {std::string(16, '\n'), counted},
      {std::string(16, '\n') + "0,0,0\n",
       "line 1: blank, where the result X,Y,Z of a grid point belongs; and " + File("scan.csv") +
           ": 17 result lines, but 4 x 4 points need 16"},
  };
  for (const auto& [scan, reason] : cases) {
    WriteFileBytes(File("scan.csv"), scan);
    WriteFileBytes(File("AutoRun/part_RUN.nc"), kEarlierOutput);
    ProcessResult r = Run({"--area", kArea, "run", "part.nc"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "CSV File Error.\n" + reason + "\n");
    EXPECT_EQ(ReadFileBytes(File("AutoRun/part_RUN.nc")), kEarlierOutput);
  }
}

// A number a controller does not read as one, or one no machine reaches, refuses the line
// that holds it: neither a move to "inf" nor the axis dropped. "nan" and "inf" are no
// numbers at all to the value rule: the letter alone reads 0.
TEST_F(CliFaultTest, ExtremeCoordinatesOnEveryAxis) {
  struct Case {
    const char* value;
    const char* refusal;  // at line 3; nullptr when the program is compensated
  };
  const Case cases[] = {
      {"1e308", "number with an exponent (X1E308)"},
      {"-1e308", "number with an exponent (X-1E308)"},
      {"nan", nullptr},
      {"inf", nullptr},
      {"999999", "coordinate X999999 beyond any machine's reach"},
      {"1e74", "number with an exponent (X1E74)"},
      {"1e999", "number with an exponent (X1E999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string v = c.value;
    WriteFileBytes(File("part.nc"), "G0 X0 Y0 Z5\nG1 Z-1\nG1 X" + v + "\nG1 Y" + v + "\nG1 Z" + v +
                                        "\nG2 X" + v + " Y" + v + " I" + v + " J" + v +
                                        "\nG1 X1 Y1 Z1\nG0 Z5\n");
    std::filesystem::remove(File("AutoRun/part_RUN.nc"));
    ProcessResult run = Run({"--yes", "--area", kArea, "run", "part.nc"});
    ProcessResult scan = Run({"scan", "part.nc"});
    if (c.refusal != nullptr) {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_NE(run.err.find(std::string("LINE 3: ") + c.refusal), std::string::npos) << run.err;
      EXPECT_FALSE(FileExists(File("AutoRun/part_RUN.nc")));
      EXPECT_EQ(scan.exitStatus, 1);
      continue;
    }
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string output = ReadFileBytes(File("AutoRun/part_RUN.nc"));
    EXPECT_EQ(output.find("inf"), std::string::npos) << output;
    EXPECT_EQ(output.find("nan"), std::string::npos) << output;
    EXPECT_NE(output.find("G1 X1.000000 Y1.000000 Z1.250000\n"), std::string::npos) << output;
    EXPECT_EQ(scan.exitStatus, 0);
    EXPECT_EQ(scan.out.find("inf"), std::string::npos) << scan.out;
  }
}

TEST_F(CliFaultTest, ProbePointsThatRepeatOnePositionAreRefused) {
  std::string scan;
  for (int k = 0; k < 16; ++k) scan += "5,5,1.5\n";
  WriteFileBytes(File("scan.csv"), scan);
  ProcessResult r = Run({"--area", kArea, "run", "part.nc"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(
      r.err,
      "CSV File Error.\nline 1: the point X 5.0000 Y 5.0000 (with the probe offset) lies more "
      "than half a grid spacing from X 0.0000 Y 0.0000, the grid point probed at that line\n");
  EXPECT_FALSE(FileExists(File("AutoRun/part_RUN.nc")));
}

TEST_F(CliFaultTest, AreaFromHighToLow) {
  ProcessResult map = Run({"--yes", "--area", "20,10,0,0", "map", "part.nc"});
  EXPECT_EQ(map.exitStatus, 1);
  EXPECT_EQ(map.err,
            "Map File Creation Failed.\nthe start X 20.0000 is not below the end X 0.0000\n");
  EXPECT_FALSE(FileExists(File("AutoRun/part_MAP.nc")));

  // No probing program walks such a grid: results from another cannot match it.
  ProcessResult run = Run({"--yes", "--area", "20,10,0,0", "run", "part.nc"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.err.starts_with("CSV File Error.\nline 1: ")) << run.err;
  EXPECT_FALSE(FileExists(File("AutoRun/part_RUN.nc")));
}

}  // namespace
}  // namespace orvane
