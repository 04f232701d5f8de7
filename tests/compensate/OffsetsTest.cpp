// Offsets a program sets relative to where it is (G92, G52, G10 L20, G92.1): the output
// keeps the program's own lines and coordinates, each point's height looked up where it
// lies in the coordinates the program started in, where the probe map was probed.
#include <gtest/gtest.h>

#include <string>

#include "WriterFixture.h"
#include "support/ProbedJob.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::MakeSurfaceJob;
using testing::ProbedJob;
using testing::RunWriter;

// A plane, which the height lookup gives exactly between the grid points.
double Tilted(double x, double y) { return 0.5 + 0.02 * x - 0.03 * y; }

ProbedJob ModalJob() {
  ProbedJob job = MakeSurfaceJob(Tilted, 60);
  job.reading = Reading::kModal;
  job.splitRule = SplitRule::kSurface;
  return job;
}

std::string Z(double z) { return " Z" + FormatFixed(z, 6); }

TEST(OffsetsTest, PointsAreWrittenInTheProgramsCoordinatesAndLookedUpWhereItStarted) {
  const testing::WriterRun run = RunWriter(
      "G21 G90\nG0 X10 Y10 Z5\nG92 X0 Y0\nG1 Z-1 F100\nG1 X20 Y12\nG0 Z5\n"
      "G52 X30 Y30\nG0 X0 Y0\nG1 Z-1\nG1 X5\nG0 Z5\nG92.1\nG0 X1 Y2\nM2\n",
      ModalJob());
  ASSERT_FALSE(run.result.refusal) << RefusalText(*run.result.refusal);
  // The program's lines, as written.
  EXPECT_NE(run.output.find("\nG92 X0 Y0\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nG52 X30 Y30\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nG92.1\n"), std::string::npos) << run.output;
  // G92 made X10 Y10 the origin; G52 then set the offset to X30 Y30; G92.1 took it off.
  EXPECT_NE(run.output.find("\nG1 X20.000000 Y12.000000" + Z(-1 + Tilted(30, 22)) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\nG1 X5.000000 Y0.000000" + Z(-1 + Tilted(35, 30)) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\nG0 X1.000000 Y2.000000" + Z(5 + Tilted(60, 0)) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.result.offsets.firstLines, (std::vector<std::int64_t>{3, 7, 12}));
  EXPECT_EQ(run.result.offsetAtEnd, 0);
}

// "G92 Z0" makes Z0 of the point where the tool stands, which in the output is higher than
// the program's by the height the compensation added: written as it stands, it would take
// that height into the offset and every later depth would lose it.
TEST(OffsetsTest, AZeroSetWhereTheToolStandsIsRaisedByTheHeightItStandsAt) {
  const double rapidHeight = Tilted(60, 0);  // the highest probed point
  const testing::WriterRun run = RunWriter(
      "G21 G90\nG0 X10 Y10 Z5\nG92 X0 Z0 (top)\nG1 Z-6 F100\nG1 X10\nG1 Z-5\n"
      "G10 L20 P0 Z1\nG1 X20 Z-2\nM2\n",
      ModalJob());
  ASSERT_FALSE(run.result.refusal) << RefusalText(*run.result.refusal);
  EXPECT_NE(run.output.find("\nG92 X0 Z" + FormatFixed(rapidHeight, 6) + " (top)\n"),
            std::string::npos)
      << run.output;
  // Z-6 under the offset is Z-1 where the program started.
  EXPECT_NE(run.output.find("\nG1 X10.000000 Y10.000000" + Z(-6 + Tilted(20, 10)) + "\n"),
            std::string::npos)
      << run.output;
  // After a feed the tool stands at the surface's height there.
  EXPECT_NE(run.output.find("\nG10 L20 P0 Z" + FormatFixed(1 + Tilted(20, 10), 6) + "\n"),
            std::string::npos)
      << run.output;
  // Z-2 in the system moved so that Z-5 was Z1: Z-8 under G92, Z-3 where it started.
  EXPECT_NE(run.output.find("\nG1 X20.000000 Y10.000000" + Z(-2 + Tilted(30, 10)) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.result.offsetAtEnd, 7);
  EXPECT_NE(run.result.Summary().find(
                "an offset the program set is still in force at its end (line 7): the "
                "controller keeps it for what it runs next\n"),
            std::string::npos)
      << run.result.Summary();
}

}  // namespace
}  // namespace orvane
