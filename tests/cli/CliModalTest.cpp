// orvane-cli --modal: the compensated program of a G91 section, the report, and the
// refusals that write nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ProgramFixture.h"

namespace orvane {
namespace {

using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

class CliModalTest : public testing::ProgramFixture {
 protected:
  ProcessResult Run(const std::string& program, std::vector<std::string> args) {
    return RunProgram(program, std::move(args));
  }
};

TEST_F(CliModalTest, WritesAG91SectionAbsoluteAndReportsWhatItCopied) {
  const std::string program =
      "G21 G90\n"
      "T1 M6\n"
      "G0 X0 Y0 Z5\n"
      "G91\n"
      "G1 Z-6 F100\n"
      "X0.01 (a cut shorter than one piece)\n"
      "G90 G0 Z5\n"
      "G53 G0 Z0\n"
      "M30\n";
  const ProcessResult r = Run(program, {"--modal", "--area", "0,0,20,10", "--yes", "run"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(Output(), "(ORVANE MODAL COMPENSATED OVER " + dir_.File("scan.csv") +
                          ")\n"
                          "G21 G90\n"
                          "T1 M6\n"
                          "G0 X0.000000 Y0.000000 Z5.250000\n"
                          "G91\n"
                          "G90\n"
                          "G1 X0.000000 Y0.000000 Z-0.750000 F100\n"
                          "G91\n"
                          "G90\n"
                          "G1 X0.010000 Y0.000000 Z-0.750000 (a cut shorter than one piece)\n"
                          "G91\n"
                          "G90\n"
                          "G0 X0.010000 Y0.000000 Z5.250000\n"
                          "G53 G0 Z0\n"
                          "M30\n");
  // After the note that the extent was not offered as the area.
  EXPECT_TRUE(r.err.ends_with(
      "4 moves compensated\n"
      "1 G53 moves copied unchanged (line 8)\n"
      "1 tool changes (the map assumes the same Z zero: where a new tool's Z zero is set again, "
      "run what follows the change with that place as Z Zero At, --zero-at X,Y) (line 2)\n"
      "surface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
      std::string(testing::kNoRecordNote)))
      << r.err;
}

TEST_F(CliModalTest, RefusalNamesTheLineWritesNothingAndKeepsTheEarlierOutput) {
  WriteFileBytes(dir_.File("AutoRun/part_RUN.nc"), "earlier output\n");
  const std::string program = "G21\nG0 X0 Y0 Z5\nG10 L2 P1 X0 Y0\nG1 Z-1 F100\n";
  for (const char* command : {"scan", "map", "run"}) {
    SCOPED_TRACE(command);
    const ProcessResult r = Run(program, {"--modal", "--area", "0,0,20,10", "--yes", command});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err,
              "orvane-cli: LINE 3: G10 L2 sets a work offset: the probe map would no longer "
              "line up with the work\n");
    EXPECT_EQ(Output(), "earlier output\n");
    EXPECT_FALSE(testing::FileExists(dir_.File("AutoRun/part_MAP.nc")));
  }
  // The strict reading refuses the move after it, for its own reason.
  const ProcessResult strict = Run(program, {"--no-modal", "--area", "0,0,20,10", "--yes", "run"});
  EXPECT_EQ(strict.exitStatus, 1);
  EXPECT_EQ(strict.err,
            "orvane-cli: LINE 4: G1 under G10 L2 (set at line 3): the strict reading reads every "
            "move "
            "in the coordinates the surface was probed in; neither reading compensates a program "
            "that shifts them\n");
  EXPECT_EQ(Output(), "earlier output\n");
}

TEST_F(CliModalTest, RefusesItsOwnOutputAndRemembersTheMode) {
  const std::string program = "%\nG21\nG0 X0 Y0 Z5\nG1 Z-1 F100\nG0 Z5\nM30\n%\n";
  ASSERT_EQ(Run(program, {"--modal", "--save", "--area", "0,0,20,10", "--yes", "run"}).exitStatus,
            0);
  const std::string output = Output();
  EXPECT_EQ(output.substr(0, 2), "%\n");  // a leading % stays first
  EXPECT_NE(ReadFileBytes(dir_.File("SETTINGS.SAV")).find("\nMODL=1\n"), std::string::npos);

  // SETTINGS.SAV now turns the modal reading on without the option.
  const ProcessResult again = Run(output, {"--area", "0,0,20,10", "--yes", "run"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_EQ(again.err,
            "orvane-cli: LINE 2: this program was already compensated by Orvane (its first line "
            "says so)\n");
}

}  // namespace
}  // namespace orvane
