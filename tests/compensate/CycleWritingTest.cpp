// Drilling cycles as the modal reading writes them: the controller's own moves, each
// compensated over a tilted surface (rapids by its highest point, feeds and the moves
// within a hole by its height at the hole), feeds drawn, and the retract mode a program
// leaves unsaid taken as the higher one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compensate/WriterFixture.h"

namespace orvane {
namespace {

using testing::MakeSurfaceJob;
using testing::ProbedJob;
using testing::RunWriter;

// Tilted along X, highest (0.3) at X0: exact under the grid's interpolation.
ProbedJob TiltedJob() {
  ProbedJob job = MakeSurfaceJob([](double x, double) { return 0.3 - 0.05 * x; }, 30, 4);
  job.reading = Reading::kModal;
  return job;
}

constexpr const char* kMarker = "(ORVANE MODAL COMPENSATED OVER scan.csv)\n";

struct Case {
  const char* name;
  const char* program;
  const char* output;  // after the marker line
};

TEST(CycleWriting, WritesEachMoveOfTheControllerCompensated) {
  const Case cases[] = {
      // From a bug: R was raised by each hole's own height, so the tool dropped to R
      // below the work at X0 and traversed through it.
      {"below R under G99: up to R first, across at R, each hole to its depth",
       "G21 G90 G17 G94\nG0 Z5\nG0 X0 Y0\nG1 Z-0.8 F100\nG99 G81 X0 Y0 Z-1 R0.5\nX20\nG80\n"
       "G0 Z5\nM2\n",
       "G21 G90 G17 G94\n"
       "G0 Z5.300000\n"
       "G0 X0.000000 Y0.000000 Z5.300000\n"
       "G1 X0.000000 Y0.000000 Z-0.500000 F100\n"
       "G0 X0.000000 Y0.000000 Z0.800000\n"
       "G1 X0.000000 Y0.000000 Z-0.700000\n"
       "G0 X0.000000 Y0.000000 Z0.800000\n"
       "G0 X20.000000 Y0.000000 Z0.800000\n"
       "G1 X20.000000 Y0.000000 Z-1.700000\n"
       "G0 X20.000000 Y0.000000 Z0.800000\n"
       "G80\n"
       "G0 X20.000000 Y0.000000 Z5.300000\n"
       "M2\n"},
      {"feeds out of the hole, then straight up to the rapids' height before moving across",
       "G21 G90\nG0 X0 Y0 Z10\nG99 G85 X10 Y5 Z-1 R1 F100\nG98 G89 X20 Z-2 R1 P0.5\nG80\nM2\n",
       "G21 G90\n"
       "G0 X0.000000 Y0.000000 Z10.300000\n"
       "G0 X10.000000 Y5.000000 Z10.300000 F100\n"
       "G0 X10.000000 Y5.000000 Z1.300000\n"
       "G1 X10.000000 Y5.000000 Z-1.200000\n"
       "G1 X10.000000 Y5.000000 Z0.800000\n"
       "G0 X10.000000 Y5.000000 Z1.300000\n"
       // G98 in a cycle begun at Z10: up to that level on the way across.
       "G0 X20.000000 Y5.000000 Z10.300000\n"
       "G0 X20.000000 Y5.000000 Z1.300000\n"
       "G1 X20.000000 Y5.000000 Z-2.700000\n"
       "G4 P0.5\n"
       "G1 X20.000000 Y5.000000 Z9.300000\n"
       "G0 X20.000000 Y5.000000 Z10.300000\n"
       "G80\n"
       "M2\n"},
      {"pecks come back to the controller's clearance above the depth reached; G91 repeats",
       "G21 G90\nG0 X0 Y0 Z5\nG98 G83 X10 Y0 Z-2.5 R1 Q1.5 F100\nG91 G99 G81 X10 Z-1 R-4 L2\n"
       "G90 G80\nM2\n",
       "G21 G90\n"
       "G0 X0.000000 Y0.000000 Z5.300000\n"
       "G0 X10.000000 Y0.000000 Z5.300000 F100\n"
       "G0 X10.000000 Y0.000000 Z1.300000\n"
       "G1 X10.000000 Y0.000000 Z-0.700000\n"
       "G0 X10.000000 Y0.000000 Z0.800000\n"
       "G0 X10.000000 Y0.000000 Z-0.446000\n"
       "G1 X10.000000 Y0.000000 Z-2.200000\n"
       "G0 X10.000000 Y0.000000 Z0.800000\n"
       "G0 X10.000000 Y0.000000 Z-1.946000\n"
       "G1 X10.000000 Y0.000000 Z-2.700000\n"
       "G0 X10.000000 Y0.000000 Z5.300000\n"
       "G0 X20.000000 Y0.000000 Z5.300000\n"
       "G0 X20.000000 Y0.000000 Z1.300000\n"
       "G1 X20.000000 Y0.000000 Z-0.700000\n"
       "G0 X20.000000 Y0.000000 Z1.300000\n"
       "G0 X30.000000 Y0.000000 Z1.300000\n"
       "G1 X30.000000 Y0.000000 Z-1.200000\n"
       "G0 X30.000000 Y0.000000 Z1.300000\n"
       "G91\n"
       "G90 G80\n"
       "M2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunWriter(c.program, TiltedJob()).output, std::string(kMarker) + c.output);
  }
}

TEST(CycleWriting, FeedsIntoAndOutOfAHoleAreDrawn) {
  const testing::WriterRun run =
      RunWriter("G21 G90\nG0 X0 Y0 Z10\nG99 G85 X10 Y5 Z-1 R1 F100\n", TiltedJob());
  // From R at the rapids' height down to the depth, and back up to R, both over the
  // surface at X10.
  const std::vector<std::vector<float>> expected = {{10, 5, 1.3F, 10, 5, -1.2F},
                                                    {10, 5, -1.2F, 10, 5, 0.8F}};
  ASSERT_EQ(run.drawing.records.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const SegmentRecord& r = run.drawing.records[k];
    EXPECT_EQ((std::vector<float>{r.x1, r.y1, r.z1, r.x2, r.y2, r.z2}), expected[k]);
  }
}

TEST(CycleWriting, WithoutG98OrG99TheHolesAreLeftAtTheHigherLevel) {
  const std::string holes = "G81 X5 Y5 Z-2 R1 F100\nX10\nG80\n";
  auto output = [&](const char* retract) {
    return RunWriter(std::string("G21\nG0 X0 Y0 Z8\n") + retract + holes, TiltedJob()).output;
  };
  EXPECT_EQ(output(""), output("G98 "));
  EXPECT_NE(output(""), output("G99 "));
}

}  // namespace
}  // namespace orvane
