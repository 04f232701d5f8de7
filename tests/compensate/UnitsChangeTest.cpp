// A program that changes units part-way: the probe map is in the units of its first moves,
// each move's height is looked up in them, and each move is written in the units in force
// at its line. Compared with the same path written in millimetres throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WriterFixture.h"
#include "support/ProbedJob.h"
#include "support/TextLines.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::MakeSurfaceJob;
using testing::ProbedJob;
using testing::RunWriter;
using testing::SplitLines;

// A plane, which the height lookup gives exactly between the grid points.
double Tilted(double x, double y) { return 0.5 + 0.02 * x - 0.03 * y; }

// The X, Y and Z of every compensated line, in millimetres: lines written while the
// output is in inches (after a G20 line) are converted.
std::vector<std::vector<double>> MotionInMillimetres(const std::string& output) {
  std::vector<std::vector<double>> points;
  double scale = 1.0;
  for (const std::string& line : SplitLines(output)) {
    if (line.find("G20") != std::string::npos) scale = 25.4;
    if (line.find("G21") != std::string::npos) scale = 1.0;
    if (line.rfind("G1 X", 0) != 0 && line.rfind("G0 X", 0) != 0) continue;
    std::vector<double> point;
    for (char letter : {'X', 'Y', 'Z'}) {
      const std::size_t at = line.find(letter);
      point.push_back(at == std::string::npos ? 0.0 : ParseDecimal(line.substr(at + 1)) * scale);
    }
    points.push_back(point);
  }
  return points;
}

TEST(UnitsChangeTest, MovesAfterAChangeFollowTheSurfaceInTheMapsUnitsAndAreWrittenInTheirOwn) {
  ProbedJob job = MakeSurfaceJob(Tilted, 60);
  job.reading = Reading::kModal;
  for (SplitRule rule : {SplitRule::kFixed, SplitRule::kSurface}) {
    SCOPED_TRACE(static_cast<int>(rule));
    job.splitRule = rule;
    const testing::WriterRun mixed = RunWriter(
        "G21 G90\nG0 X10 Y10 Z5\nG1 Z-1 F100\nG1 X20 Y12\nG20\nG1 X1 Y1.5 F4\n"
        "G2 X1.5 Y1 I0.5 J0\nG0 Z0.2\nG21\nG0 X5 Y5\nG1 Z-0.5\nG1 X30 Y40\nM2\n",
        job);
    const testing::WriterRun metric = RunWriter(
        "G21 G90\nG0 X10 Y10 Z5\nG1 Z-1 F100\nG1 X20 Y12\nG1 X25.4 Y38.1 F101.6\n"
        "G2 X38.1 Y25.4 I12.7 J0\nG0 Z5.08\nG0 X5 Y5\nG1 Z-0.5\nG1 X30 Y40\nM2\n",
        job);
    EXPECT_FALSE(mixed.result.refusal) << RefusalText(*mixed.result.refusal);
    EXPECT_EQ(mixed.result.unitsChanges.count, 2u);
    EXPECT_EQ(mixed.result.unitsChanges.firstLines, (std::vector<std::int64_t>{5, 9}));
    // Every cut follows the plane at the programmed depth, whichever units its line is in.
    const double rapidHeight = 0.5 + 0.02 * 60;  // the highest probed point
    for (const std::vector<double>& p : MotionInMillimetres(mixed.output)) {
      const double depth = p[2] - Tilted(p[0], p[1]);
      const bool cut = std::abs(depth + 1.0) < 2e-5 || std::abs(depth + 0.5) < 2e-5;
      const bool rapid =
          std::abs(p[2] - rapidHeight - 5.0) < 2e-5 || std::abs(p[2] - rapidHeight - 5.08) < 2e-5;
      EXPECT_TRUE(cut || rapid) << p[0] << " " << p[1] << " " << p[2];
    }
    // With the fixed pieces, line for line the same as the program in millimetres.
    if (rule == SplitRule::kFixed) {
      const auto a = MotionInMillimetres(mixed.output);
      const auto b = MotionInMillimetres(metric.output);
      ASSERT_EQ(a.size(), b.size()) << mixed.output;
      for (std::size_t k = 0; k < a.size(); ++k) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
          // Six decimals of an inch are 0.0000254 mm.
          EXPECT_NEAR(a[k][axis], b[k][axis], 2e-5) << "line " << k << " axis " << axis;
        }
      }
    }
    // The preview draws in the map's units: the inch arc reaches out to X 50.8 mm.
    float reach = 0.0F;
    for (const SegmentRecord& r : mixed.drawing.records) reach = std::max(reach, r.x2);
    EXPECT_NEAR(reach, 50.8F, 1e-3F);
  }
}

}  // namespace
}  // namespace orvane
