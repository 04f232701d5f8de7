// Probing suspect points again through orvane-cli, as a machinist recovers from a chip
// under the probe: Run refuses, map --reprobe writes the program for the suspect point
// and two good ones, the machine's results go in with probes --reprobe, and Run goes
// through. Results whose good points moved (Z zero set again) change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::GridScan;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr const char* kProgram = "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F100\nG1 X20 Y10\nG0 Z5\nM30\n";

bool Near(double a, double b) { return std::abs(a - b) < 1e-3; }

// A tilted bed over the 4 x 4 grid on (0, 0) - (20, 10).
double Bed(double x, double /*y*/) { return 0.1 + 0.01 * x; }

// The bed with a chip under the probe at column 2, row 3 (from 1): 0.8 too high.
double BedWithChip(double x, double y) {
  return Bed(x, y) + (Near(x, 20 / 3.0) && Near(y, 20 / 3.0) ? 0.8 : 0.0);
}

struct Probe {
  double x, y;
};

// The points a program probes: the X and Y of the move across before the probe moves at
// each, and how many probe moves there are (a seek and a slow touch at each point).
std::vector<Probe> ProbedPoints(const std::string& program, int* probeMoves = nullptr) {
  std::vector<Probe> probes;
  std::string over;
  bool probedHere = true;
  for (const std::string& line : testing::SplitLines(program)) {
    if (line.starts_with("G0 X")) {
      over = line;
      probedHere = false;
    }
    if (!line.starts_with("G38.2")) continue;
    if (probeMoves != nullptr) ++*probeMoves;
    if (probedHere) continue;
    probes.push_back(
        {std::stod(over.substr(over.find('X') + 1)), std::stod(over.substr(over.find('Y') + 1))});
    probedHere = true;
  }
  return probes;
}

// What the machine gives back for `probes` over the clean bed, every height `shift`
// higher: LinuxCNC's log lines after the slow touches, or grbl's console with the work
// offset (100, 50, -20), the seek's result (0.03 lower) before the slow touch's.
std::string MachineResults(const std::string& controller, const std::vector<Probe>& probes,
                           double shift) {
  std::string text = controller == "grbl" ? "Grbl 1.1h ['$' for help]\n" : "";
  for (const Probe& p : probes) {
    const double z = Bed(p.x, p.y) + shift;
    if (controller != "grbl") {
      text += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(z) + "\n";
      continue;
    }
    for (const double touch : {z - 0.03, z}) {
      text += "[PRB:" + std::to_string(p.x + 100) + "," + std::to_string(p.y + 50) + "," +
              std::to_string(touch - 20) + ":1]\nok\n";
    }
  }
  return text;
}

ProcessResult Cli(const TempDir& dir, const std::string& controller,
                  std::vector<std::string> args) {
  args.insert(args.begin(),
              {"--area", "0,0,20,10", "--points", "4,4", "--no-autorun", "--calibration", "0",
               "--controller", controller, "--work-offset", "100,50,-20"});
  return testing::RunProcess(testing::CliPath(), args, dir.path());
}

TEST(CliReprobeTest, SuspectPointProbedAgainReplacesItOnlyWhenTheGoodPointsAgree) {
  struct Case {
    const char* controller;
    double shift;  // of every new result: 0 as probed before, 0.5 after Z zero was set again
  };
  const Case cases[] = {{"linuxcnc", 0.0}, {"grbl", 0.0}, {"linuxcnc", 0.5}, {"grbl", 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + ", shift " + std::to_string(c.shift));
    TempDir dir;
    WriteFileBytes(dir.File("part.ngc"), kProgram);
    const std::string scan = GridScan(0, 0, 20, 10, 4, 4, BedWithChip);
    WriteFileBytes(dir.File("scan.csv"), scan);

    const ProcessResult refused = Cli(dir, c.controller, {"run", "part.ngc"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("column 2 row 3 X 6.6667 Y 6.6667 Z 0.9667 (0.8000 above)"),
              std::string::npos)
        << refused.err;

    const ProcessResult map = Cli(dir, c.controller, {"--reprobe", "map", "part.ngc"});
    ASSERT_EQ(map.exitStatus, 0) << map.err;
    // The program named as in the program folder, LinuxCNC's log with its full path.
    const std::string next = c.controller == std::string("grbl")
                                 ? "; stream it, save the console log and import that.\n"
                                 : "; LinuxCNC logs them to " + dir.File("scan-reprobe.csv") +
                                       ", then import that file.\n";
    EXPECT_EQ(map.out,
              "3 points to probe again (1 suspect, 2 that passed, to check Z zero) written to "
              "part_REPROBE.ngc" +
                  next);
    const std::string program = ReadFileBytes(dir.File("part_REPROBE.ngc"));
    // The walk's first and last points passed; the suspect lies between them.
    int probeMoves = 0;
    const std::vector<Probe> probes = ProbedPoints(program, &probeMoves);
    ASSERT_EQ(probes.size(), 3U) << program;
    EXPECT_EQ(probeMoves, 6) << program;
    const Probe expected[] = {{0, 0}, {20 / 3.0, 20 / 3.0}, {20, 0}};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_TRUE(Near(probes[k].x, expected[k].x) && Near(probes[k].y, expected[k].y))
          << "probe " << k << " at " << probes[k].x << ", " << probes[k].y;
    }
    if (c.controller == std::string("linuxcnc")) {
      EXPECT_NE(program.find("(LOGOPEN," + dir.File("scan-reprobe.csv") + ")\n"), std::string::npos)
          << program;
    }

    const std::string results =
        c.controller == std::string("grbl") ? "console.log" : "scan-reprobe.csv";
    WriteFileBytes(dir.File(results), MachineResults(c.controller, probes, c.shift));
    const ProcessResult import = Cli(dir, c.controller, {"--reprobe", "probes", results});
    if (c.shift != 0) {
      EXPECT_EQ(import.exitStatus, 1);
      EXPECT_NE(import.err.find("Probe Log Import Failed.\nResult 1 (X0.0000 Y0.0000), column 1, "
                                "row 1, passed the check before and now lies 0.5000 from its "
                                "earlier result (0.1000 then, 0.6000 now): Z zero is not where "
                                "it was"),
                std::string::npos)
          << import.err;
      EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), scan);
      EXPECT_FALSE(FileExists(dir.File("scan.csv.orig")));
      EXPECT_EQ(Cli(dir, c.controller, {"run", "part.ngc"}).exitStatus, 1);
      continue;
    }
    ASSERT_EQ(import.exitStatus, 0) << import.err;
    EXPECT_NE(
        import.out.find("1 suspect point probed again and replaced in " + dir.File("scan.csv")),
        std::string::npos)
        << import.out;
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv.orig")), scan);
    // Only the suspect's line changed: the sixth, as the second column runs down.
    std::vector<std::string> lines = testing::SplitLines(scan);
    ASSERT_EQ(lines[5], "6.6667,6.6667,0.9667");
    lines[5] = "6.6667,6.6667,0.1667";
    EXPECT_EQ(testing::SplitLines(ReadFileBytes(dir.File("scan.csv"))), lines);
    // The map had no record (its results came from elsewhere): the import gives it one,
    // with the grid they were matched against and what was probed again.
    const std::string record = ReadFileBytes(dir.File("scan.rec"));
    EXPECT_TRUE(
        record.starts_with("orvane-map-record=1\nunits=mm\narea=0.0000,0.0000,20.0000,"
                           "10.0000\npoints=4,4\n"))
        << record;
    EXPECT_NE(record.find("\nreprobed-points=1\nreprobe-results=" + dir.File(results) + "\n"),
              std::string::npos)
        << record;

    const ProcessResult run = Cli(dir, c.controller, {"run", "part.ngc"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(FileExists(dir.File("part_RUN.ngc")));

    // Imported once: scan.csv has nothing suspect left to replace.
    const ProcessResult twice = Cli(dir, c.controller, {"--reprobe", "probes", results});
    EXPECT_EQ(twice.exitStatus, 1);
    EXPECT_NE(twice.err.find("has no suspect points (in mm): there is nothing to replace"),
              std::string::npos)
        << twice.err;
  }
}

TEST(CliReprobeTest, NothingToProbeAgainOrNoWayToWriteIt) {
  struct Case {
    const char* name;
    const char* controller;
    bool chip;
    int exitStatus;
    std::string said;  // on standard output when it succeeds, else on standard error
  };
  const Case cases[] = {
      {"no suspect point", "linuxcnc", false, 0,
       "scan.csv has no suspect points: nothing to "
       "probe again; "},
      {"the probe cycle", "cycle", true, 1,
       "Map File Creation Failed.\nThe probe cycle (L83) cannot probe points again: its "
       "program's file name is the controller's own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("part.ngc"), kProgram);
    WriteFileBytes(dir.File("scan.csv"), GridScan(0, 0, 20, 10, 4, 4, c.chip ? BedWithChip : Bed));
    const ProcessResult r = Cli(dir, c.controller, {"--reprobe", "map", "part.ngc"});
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    const std::string& said = c.exitStatus == 0 ? r.out : r.err;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_FALSE(FileExists(dir.File("part_REPROBE.ngc")));
  }
}

}  // namespace
}  // namespace orvane
