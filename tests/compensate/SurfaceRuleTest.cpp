// The compensated writer with feed moves cut where the surface changes plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "compensate/WriterFixture.h"
#include "support/ProbedJob.h"
#include "support/SurfaceShape.h"
#include "support/TextLines.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::Flat;
using testing::MakeProbedJob;
using testing::MakeSurfaceJob;
using testing::ProbedJob;
using testing::RunWriter;
using testing::SplitLines;
using testing::SurfaceShape;
using testing::WriterRun;

constexpr const char* kMoveMark = "(NEXT)";

struct Point {
  double x = 0;
  double y = 0;
  double z = 0;
};

// X, Y and Z of a written motion line.
std::optional<Point> ReadPoint(const std::string& line) {
  Point point;
  for (auto [letter, value] : {std::pair{'X', &point.x}, {'Y', &point.y}, {'Z', &point.z}}) {
    const std::size_t at = line.find(letter);
    if (at == std::string::npos) return std::nullopt;
    *value = ParseDecimal(std::string_view(line).substr(at + 1));
  }
  return point;
}

struct Measured {
  double departure = 0;   // largest, over all samples
  std::size_t lines = 0;  // motion lines written
};

// Writes `moves` as a program of G1 lines, each followed by a mark, and measures on every
// written piece that moves in X or Y how far the straight line between its written ends
// departs from the programmed Z plus the lookup. Samples closer to a piece's end than a
// few times the output's rounding of X and Y are left out: the written end is only that
// exact.
Measured WriteAndMeasure(const ProbedJob& job, const std::vector<Point>& moves) {
  std::string program;
  std::vector<Point> programmed;
  for (const Point& m : moves) {
    std::string line =
        "G1 X" + FormatFixed(m.x, 4) + " Y" + FormatFixed(m.y, 4) + " Z" + FormatFixed(m.z, 4);
    programmed.push_back(*ReadPoint(line));
    program += line + "\n" + kMoveMark + "\n";
  }
  const WriterRun run = RunWriter(program, job);
  const HeightMap heights(job, job.surface);

  constexpr int kSamples = 40;
  constexpr double kEndMargin = 2e-6;  // along the move; X and Y are rounded to 5e-7
  Measured measured;
  std::size_t move = 0;
  std::optional<Point> previous;
  for (const std::string& line : SplitLines(run.output)) {
    if (line == kMoveMark) {
      ++move;
      continue;
    }
    const std::optional<Point> point = ReadPoint(line);
    EXPECT_TRUE(point.has_value()) << line;
    if (!point) continue;
    ++measured.lines;
    if (move > 0 && (point->x != previous->x || point->y != previous->y)) {
      const Point& a = programmed[move - 1];
      const Point& b = programmed[move];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      // The written ends' places along the move, and samples between them taken on the
      // programmed line: the lookup there is what the writer compensated.
      const double lengthSquared = dx * dx + dy * dy;
      const double ta = ((previous->x - a.x) * dx + (previous->y - a.y) * dy) / lengthSquared;
      const double tb = ((point->x - a.x) * dx + (point->y - a.y) * dy) / lengthSquared;
      const double margin = kEndMargin / std::sqrt(lengthSquared) / std::abs(tb - ta);
      for (int k = 0; k <= kSamples; ++k) {
        const double s = std::clamp(static_cast<double>(k) / kSamples, margin, 1 - margin);
        const double t = ta + s * (tb - ta);
        const double expected =
            a.z + t * (b.z - a.z) + heights.InterpolateHeight(a.x + t * dx, a.y + t * dy);
        const double written = previous->z + s * (point->z - previous->z);
        measured.departure = std::max(measured.departure, std::abs(written - expected));
      }
    }
    previous = point;
  }
  EXPECT_EQ(move, moves.size());
  return measured;
}

// Moves at random over the area and beyond it, along measured grid lines, along 45-degree
// lines from grid points and from grid point to grid point.
std::vector<Point> MakeMoves(const ProbedJob& job) {
  std::vector<Point> moves;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> aroundX(-8, job.xEnd + 8);
  std::uniform_real_distribution<double> aroundY(-8, job.yEnd + 8);
  std::uniform_real_distribution<double> depth(-1.5, -0.5);
  for (int k = 0; k < 40; ++k) moves.push_back({aroundX(random), aroundY(random), depth(random)});
  for (int i = 1; i < job.xPoints; i += 3) {
    const Point3& p = job.surface.grid.at(i, 2);
    moves.push_back({p.x, -3, -1});
    moves.push_back({p.x, job.yEnd + 3, -1});
    moves.push_back({p.x + 6, p.y + 6, -1.2});
    moves.push_back({-3, p.y + 9, -1});
    moves.push_back({job.xEnd + 3, p.y + 9, -1});
    const Point3& q = job.surface.grid.at(i, 4);
    moves.push_back({q.x, q.y, -1});
    const Point3& r = job.surface.grid.at(i - 1, 1);
    moves.push_back({r.x, r.y, -1});
  }
  return moves;
}

TEST(SurfaceRuleTest, WrittenProgramFollowsTheLookup) {
  struct Case {
    const char* name;
    SurfaceShape surface;
    double fixedAtLeast;  // what the fixed pieces depart by, for comparison
  };
  const Case cases[] = {
      {"regular 12 x 8 over 55 x 40", {12, 8, 55, 40, 0.0, 0.5, 3}, 1e-3},
      {"jittered 12 x 8 over 55 x 40", {12, 8, 55, 40, 0.2, 0.5, 4}, 1e-2},
      {"jittered, heights within 0.05", {12, 8, 55, 40, 0.2, 0.05, 5}, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbedJob job = MakeProbedJob(c.surface);
    const std::vector<Point> moves = MakeMoves(job);
    job.splitRule = SplitRule::kFixed;
    const Measured fixed = WriteAndMeasure(job, moves);
    job.splitRule = SplitRule::kSurface;
    const Measured surface = WriteAndMeasure(job, moves);
    EXPECT_LT(surface.departure, 2e-6);
    // The same measure finds the fixed pieces off the lookup where they straddle a jump.
    EXPECT_GT(fixed.departure, c.fixedAtLeast);
    EXPECT_LT(surface.lines * 10, fixed.lines);
    ::testing::Test::RecordProperty(std::string("departure ") + c.name,
                                    FormatFixed(fixed.departure, 6) + " fixed, " +
                                        FormatFixed(surface.departure, 9) + " surface");
    ::testing::Test::RecordProperty(
        std::string("lines ") + c.name,
        std::to_string(fixed.lines) + " fixed, " + std::to_string(surface.lines) + " surface");
  }
}

TEST(SurfaceRuleTest, PiecesAsWrittenAreDrawn) {
  ProbedJob job = MakeProbedJob({12, 8, 55, 40, 0.2, 0.5, 4});
  job.splitRule = SplitRule::kSurface;
  const WriterRun run = RunWriter("G1 X2 Y3 Z-1\nG1 X50 Y30\nG2 X40 Y20 I-5 J-5\n", job);
  const std::vector<std::string> lines = SplitLines(run.output);
  // The first line starts from an unknown point: nothing is drawn for it.
  ASSERT_EQ(run.drawing.records.size(), lines.size() - 1);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    const Point end = *ReadPoint(lines[k]);
    const Point start = *ReadPoint(lines[k - 1]);
    const SegmentRecord& r = run.drawing.records[k - 1];
    EXPECT_NEAR(r.x2, end.x, 1e-4);
    EXPECT_NEAR(r.y2, end.y, 1e-4);
    EXPECT_NEAR(r.z2, end.z, 1e-5);
    EXPECT_NEAR(r.z1, start.z, 1e-5);
  }
}

TEST(SurfaceRuleTest, RapidsPlungesAndFlatSurfacesAreOneLine) {
  ProbedJob job = MakeSurfaceJob(Flat);
  job.splitRule = SplitRule::kSurface;
  // The worked example of the fixed rule takes two pieces; over a flat surface one does.
  EXPECT_EQ(RunWriter("G1 X0 Y0 Z-1\nG1 X0.03\nG1 X10 Y9 F300\n", job).output,
            "G1 X0.000000 Y0.000000 Z-0.800000\n"
            "G1 X0.030000 Y0.000000 Z-0.800000\n"
            "G1 X10.000000 Y9.000000 Z-0.800000 F300\n");

  job = MakeProbedJob({12, 8, 55, 40, 0.0, 0.5, 3});
  job.splitRule = SplitRule::kSurface;
  const WriterRun run = RunWriter("G0 X1 Y1 Z5\nG1 Z-1\nG1 Z-3\nG0 X50 Y30 Z5\n", job);
  const std::vector<std::string> lines = SplitLines(run.output);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "G0 X1.000000 Y1.000000 Z" + FormatFixed(5 + job.surface.zMax, 6));
  EXPECT_EQ(lines[3], "G0 X50.000000 Y30.000000 Z" + FormatFixed(5 + job.surface.zMax, 6));
}

TEST(SurfaceRuleTest, FeedAfterARapidStepsToTheSurfaceFirst) {
  ProbedJob job = MakeSurfaceJob(Flat);
  job.splitRule = SplitRule::kSurface;
  job.surface.zMax = 0.5;  // as if probed higher elsewhere
  EXPECT_EQ(RunWriter("G0 X0 Y0 Z1\nG1 X5 Y2\n", job).output,
            "G0 X0.000000 Y0.000000 Z1.500000\n"
            "G1 X0.000000 Y0.000000 Z1.200000\n"
            "G1 X5.000000 Y2.000000 Z1.200000\n");
}

// Arc chords are cut too; every chord still ends where the fixed rule ends it, at the
// height of the surface split's surface there.
TEST(SurfaceRuleTest, ArcChordsAreCutWhereTheSurfaceBends) {
  const std::string program = "G1 X30 Y20 Z-1\nG3 X10 Y20 I-10 J0\n";
  ProbedJob job = MakeSurfaceJob(Flat, 40);
  const WriterRun fixedFlat = RunWriter(program, job);
  job.splitRule = SplitRule::kSurface;
  EXPECT_EQ(RunWriter(program, job).output, fixedFlat.output);

  job = MakeProbedJob({12, 8, 55, 40, 0.0, 0.5, 3});
  const std::vector<std::string> fixed = SplitLines(RunWriter(program, job).output);
  job.splitRule = SplitRule::kSurface;
  const std::vector<std::string> surface = SplitLines(RunWriter(program, job).output);
  EXPECT_GT(surface.size(), fixed.size());
  const HeightMap heights(job, job.surface);
  const auto place = [](const std::string& line) { return line.substr(0, line.find(" Z")); };
  std::vector<std::string> surfacePlaces;
  for (const std::string& line : surface) surfacePlaces.push_back(place(line));
  // The programmed Z of each chord end, the fixed line's Z less the 45-degree surface's
  // height there, is written plus the surface split's.
  ProbedJob fixedJob = job;
  fixedJob.splitRule = SplitRule::kFixed;
  const HeightMap fixedHeights(fixedJob, fixedJob.surface);
  for (const std::string& chordEnd : fixed) {
    SCOPED_TRACE(chordEnd);
    const auto at = std::find(surfacePlaces.begin(), surfacePlaces.end(), place(chordEnd));
    ASSERT_NE(at, surfacePlaces.end());
    const Point written = *ReadPoint(surface[static_cast<std::size_t>(at - surfacePlaces.begin())]);
    const Point end = *ReadPoint(chordEnd);
    EXPECT_NEAR(written.z - heights.InterpolateHeight(end.x, end.y),
                end.z - fixedHeights.InterpolateHeight(end.x, end.y), 2e-6);
  }
}

}  // namespace
}  // namespace orvane
