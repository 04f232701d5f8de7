// Jobs as a machinist runs them with orvane-cli: Map a board in one unit, probe it, then
// run programs for it in the other unit, or in both part-way, each output judged by
// LinuxCNC's rs274 against the probed surface in millimetres. Then the jobs Run must
// refuse or tell about: one whose settings changed after Map, and a scan.csv without the
// map's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/CliPath.h"
#include "cli/ProbeResultsFixture.h"
#include "support/PathCheck.h"
#include "support/Rs274.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

// The board: 40 x 30 mm, or 1.6 x 1.2 in, probed on 8 x 8 points, over a tilted bed.
struct Board {
  const char* units;    // "mm" or "inch"
  double mm;            // millimetres per unit
  double xEnd, yEnd;    // the area from (0, 0)
  double a, b, c;       // the bed: z = a + b x + c y, in the board's units
  const char* program;  // the outline Map is run on
};
const Board kMillimetreBoard{
    "mm", 1.0,  40,     30,
    0.3,  0.01, -0.008, "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.1 F100\nG1 X40 Y30\nG0 Z5\nM2\n"};
const Board kInchBoard{
    "inch", 25.4, 1.6,    1.2,
    0.012,  0.01, -0.008, "G20 G90\nG0 Z0.2\nG0 X0 Y0\nG1 Z-0.004 F4\nG1 X1.6 Y1.2\nG0 Z0.2\nM2\n"};

// Cuts inside both boards: a drill file's inch moves with an arc, the same in millimetres,
// and one that goes from millimetres to inches and back.
constexpr const char* kInchProgram =
    "G20 G90\nG0 Z0.2\nG0 X0.2 Y0.2\nG1 Z-0.004 F4\nG1 X1.4 Y0.3\nG2 X1.4 Y1.0 I0 J0.35\n"
    "G1 X0.2 Y1.0\nG0 Z0.2\nM2\n";
constexpr const char* kMillimetreProgram =
    "G21 G90\nG0 Z5\nG0 X5 Y5\nG1 Z-0.1 F100\nG1 X35 Y8\nG2 X35 Y25 I0 J8.5\nG1 X5 Y25\n"
    "G0 Z5\nM2\n";
constexpr const char* kMixedProgram =
    "G21 G90\nG0 Z5\nG0 X5 Y5\nG1 Z-0.1 F100\nG1 X20 Y5\nG20\nG1 X1.2 Y0.5 F4\n"
    "G2 X1.2 Y1.0 I0 J0.25\nG0 Z0.2\nG21\nG0 X5 Y25\nG1 Z-0.1 F100\nG1 X30 Y25\nG0 Z5\nM2\n";

class MapUnitsJobsTest : public ::testing::Test {
 protected:
  ProcessResult Cli(std::vector<std::string> args) {
    return RunProcess(CliPath(), args, dir_.path());
  }

  // Map for the board and its probe results, as LinuxCNC logs them.
  void MapAndProbe(const Board& board) {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.File("AutoRun"));
    WriteFileBytes(dir_.File("board.nc"), board.program);
    const ProcessResult map =
        Cli({"--controller", "linuxcnc", "--calibration", "0", "--area",
             "0,0," + std::to_string(board.xEnd) + "," + std::to_string(board.yEnd), "--points",
             "8,8", "map", "board.nc"});
    ASSERT_EQ(map.exitStatus, 0) << map.err;
    ASSERT_EQ(map.out, "probing program written to " + dir_.File("AutoRun/board_MAP.nc") + "\n");
    const std::string scan =
        GridScan(0, 0, board.xEnd, board.yEnd, 8, 8,
                 [&board](double x, double y) { return board.a + board.b * x + board.c * y; });
    WriteFileBytes(dir_.File("scan.csv"), scan);
    // Then the first point again, logged apart, as it was.
    WriteFileBytes(dir_.File("scan-repeat.csv"), scan.substr(0, scan.find('\n') + 1));
  }

  TempDir dir_;
};

TEST_F(MapUnitsJobsTest, ProgramsInOtherUnitsThanTheMapFollowItsSurface) {
  ORVANE_REQUIRE_RS274();
  struct Case {
    const char* name;
    const Board& board;
    const char* program;
    std::vector<std::string> options;
    const char* unitsNote;
  };
  const std::vector<std::string> strictFixed = {"--no-modal", "--split", "fixed"};
  const Case cases[] = {
      {"the map's own units",
       kMillimetreBoard,
       kMillimetreProgram,
       {},
       "probe map in mm, program in mm"},
      {"an inch program over a millimetre map",
       kMillimetreBoard,
       kInchProgram,
       {},
       "probe map in mm, program in inch: converted"},
      {"a millimetre program over an inch map",
       kInchBoard,
       kMillimetreProgram,
       {},
       "probe map in inch, program in mm: converted"},
      {"millimetres to inches and back over a millimetre map",
       kMillimetreBoard,
       kMixedProgram,
       {},
       "probe map in mm, program in mm and inch: converted"},
      {"millimetres to inches and back over an inch map",
       kInchBoard,
       kMixedProgram,
       {},
       "probe map in inch, program in mm and inch: converted"},
      {"an inch program over a millimetre map, read strictly, in fixed pieces", kMillimetreBoard,
       kInchProgram, strictFixed, "probe map in mm, program in inch: converted"},
      {"a millimetre program over an inch map, read strictly, in fixed pieces", kInchBoard,
       kMillimetreProgram, strictFixed, "probe map in inch, program in mm: converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapAndProbe(c.board);
    WriteFileBytes(dir_.File("part.ngc"), c.program);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"run", "part.ngc"});
    // No --yes: the cuts, converted, lie inside the probe area, and nothing is asked.
    const ProcessResult run = Cli(args);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find(std::string(c.unitsNote) + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out,
              "compensated program written to " + dir_.File("AutoRun/part_RUN.ngc") + "\n");

    const Rs274Result in = RunRs274(dir_.File("part.ngc"));
    const Rs274Result out = RunRs274(dir_.File("AutoRun/part_RUN.ngc"));
    ASSERT_TRUE(in.finished) << in.errors;
    ASSERT_TRUE(out.finished) << out.errors;
    const Board& board = c.board;
    // The bed in millimetres under a point in millimetres; rapids clear its highest probed
    // point, at (X end, 0).
    const auto bed = [&board](double x, double y) {
      return board.mm * (board.a + board.b * x / board.mm + board.c * y / board.mm);
    };
    const double highest = board.mm * (board.a + board.b * board.xEnd);
    // The results have four decimals of the map's units; the fixed pieces and arc chords
    // stray from the path by the chord error in them. rs274 prints four decimals of an
    // inch in the program's inch lines.
    const double tolerance = 0.0007 * board.mm + 0.002;
    const double samePoint = 0.00005 * 25.4;
    const PathCheckResult check = CheckPathFollows(CanonicalPath(CallsInMillimetres(in.calls)),
                                                   CanonicalPath(CallsInMillimetres(out.calls)),
                                                   bed, highest, tolerance, false, samePoint);
    EXPECT_TRUE(check.passed) << check.failure;
  }
}

// Run reads the map by its record: a job whose grid, area, offset or calibration changed
// since Map is refused with both values, and nothing is written.
TEST_F(MapUnitsJobsTest, AJobChangedSinceMapIsRefusedNamingBoth) {
  MapAndProbe(kMillimetreBoard);
  WriteFileBytes(dir_.File("part.ngc"), kMillimetreProgram);
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string difference;
  } cases[] = {
      {"other points", {"--points", "4,4"}, "the points: 8 x 8 in scan.rec, 4 x 4 in the job"},
      {"another area",
       {"--area", "0,0,1.6,1.2"},
       "the probe area: X 0.0000 to 40.0000, Y 0.0000 to 30.0000 in scan.rec, X 0.0000 to "
       "1.6000, Y 0.0000 to 1.2000 in the job"},
      {"a probe offset",
       {"--offset", "2,0"},
       "the probe offset: X 0.0000 Y 0.0000 in scan.rec, X 2.0000 Y 0.0000 in the job"},
      {"another calibration",
       {"--calibration", "1"},
       "the calibration: 0.0000 in scan.rec, 1.0000 in the job"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--yes", "run", "part.ngc"});
    const ProcessResult run = Cli(args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(
        run.err,
        "CSV File Error.\nthe job is not the one the probe map was made for: " + c.difference +
            ". Map again for this job and probe, or set the job back to the map's values "
            "(SETTINGS.SAV, the dialog's fields or the options)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(FileExists(dir_.File("AutoRun/part_RUN.ngc")));
  }
  // The job as Map left it runs.
  EXPECT_EQ(Cli({"run", "part.ngc"}).exitStatus, 0);
}

// A scan.csv from elsewhere, without the record: read as always, in the program's units,
// and said so. A record that cannot be read refuses the run rather than guess.
TEST_F(MapUnitsJobsTest, WithoutItsRecordTheMapIsReadAsItAlwaysWasAndSaidSo) {
  MapAndProbe(kMillimetreBoard);
  WriteFileBytes(dir_.File("part.ngc"), kMillimetreProgram);
  std::filesystem::remove(dir_.File("scan.rec"));
  const ProcessResult run = Cli({"run", "part.ngc"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(run.err.ends_with(kNoRecordNote)) << run.err;
  EXPECT_EQ(run.err.find("probe map in"), std::string::npos) << run.err;

  WriteFileBytes(dir_.File("scan.rec"), "orvane-map-record=2\nunits=mm\n");
  const ProcessResult newer = Cli({"run", "part.ngc"});
  EXPECT_EQ(newer.exitStatus, 1);
  EXPECT_EQ(newer.err, "CSV File Error.\n" + dir_.File("scan.rec") +
                           ": version 2 was written by a later Orvane, which records the map in "
                           "a way this one does not read (it reads version 1). Map again, which "
                           "writes a new record, or remove scan.rec to read scan.csv without it\n");
}

}  // namespace
}  // namespace orvane::testing
