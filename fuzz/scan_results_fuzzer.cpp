// Arbitrary bytes as scan.csv: Run reads them into the probe grid, and the heights over
// that grid stay the same whether looked up fast or by visiting every cell, on the
// surfaces of both split rules. Results that Run refuses (off the probing program's grid)
// are placed in the grid as they come, so that the lookups meet every kind of grid. Moves
// over the grid, however odd its heights, are cut by the surface rule within
// themselves, ending exactly at their ends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "SurfaceChecks.h"
#include "commands/RunCommand.h"
#include "probing/ProbeWalk.h"
#include "support/ReferenceInterpolation.h"
#include "surface/HeightMap.h"
#include "text/FileSystem.h"
#include "text/TextLineReader.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  JobSettings job = MakeStartJob(fuzz::ScratchDir());
  job.xStart = 0;
  job.yStart = 0;
  job.xEnd = 30;
  job.yEnd = 20;
  job.xPoints = 4;
  job.yPoints = 4;
  job.autoRun = false;
  const std::string scanPath = JoinPath(job.programDir, kScanFileName);
  fuzz::WriteScratchFile(scanPath, data, size);
  // The path text names no program: Run stops after reading the results.
  fuzz::ScriptedUi ui(true);
  SegmentWriter segments;
  const CommandOutcome outcome = RunCommand(job, ProgramExtent{}, "", ui, segments);
  testing::ProbedJob probed = job;
  if (outcome.surface) probed.surface = *outcome.surface;
  if (outcome.failure.starts_with(messages::kCsvFileError)) {
    // Refused with no surface: every finite result goes where its line would have gone,
    // as Run placed any such result before it checked positions.
    auto scan = TextLineReader::Open(scanPath);
    if (!scan) std::abort();
    const ProbeWalk walk(job);
    std::string line;
    for (std::int64_t k = 0; k < 16 && scan->ReadLine(line); ++k) {
      const std::optional<Point3> result = ParseProbeResultLine(line);
      if (result && std::isfinite(result->x) && std::isfinite(result->y) &&
          std::isfinite(result->z)) {
        const WalkStep step = walk.Step(k);
        probed.surface.grid.at(step.column, step.row) = *result;
      }
    }
  }

  testing::ProbedJob fixed = probed;
  fixed.splitRule = SplitRule::kFixed;
  probed.splitRule = SplitRule::kSurface;
  const HeightMap fixedHeights(fixed, fixed.surface);
  const HeightMap heights(probed, probed.surface);
  const double probes[][2] = {{0, 0},   {15, 10},   {30, 20},    {-5, 25},         {7.5, 3.25},
                              {29, 19}, {1e300, 0}, {0, -1e300}, {kUnset, kUnset}, {10, 20.0 / 3}};
  for (const auto& p : probes) {
    if (!SameBits(fixedHeights.InterpolateHeight(p[0], p[1]),
                  testing::InterpolateHeightByScan(fixed, p[0], p[1]))) {
      std::abort();
    }
    if (!SameBits(heights.InterpolateHeight(p[0], p[1]),
                  testing::InterpolateHeightOnCellDiagonals(probed, p[0], p[1]))) {
      std::abort();
    }
  }

  bool finiteGrid = true;
  for (int i = 0; i < job.xPoints; ++i) {
    for (int j = 0; j < job.yPoints; ++j) {
      const Point3& p = probed.surface.grid.at(i, j);
      finiteGrid = finiteGrid && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
  }
  SurfaceSplitter splitter(heights);
  testing::ReferenceSplitter reference(heights);
  const Point3 moves[][2] = {{{-5, -5, -1}, {35, 25, -2}},    {{0, 20, -1}, {30, 0, -1}},
                             {{7.5, -3, 0}, {7.5, 23, -1}},   {{-3, 10, -1}, {33, 10, -1}},
                             {{15, 10, -1}, {25.5, 20.5, 0}}, {{40, 30, -1}, {-10, 12, -1}}};
  for (const auto& [from, to] : moves) {
    for (double writtenZ : {kUnset, from.z + heights.InterpolateHeight(from.x, from.y)}) {
      const std::vector<SurfacePoint>& points = splitter.Split(from, writtenZ, to);
      fuzz::CheckSurfacePieces(heights, from, to, points, finiteGrid);
      fuzz::CheckSameAsReference(reference, from, writtenZ, to, points);
    }
  }
  return 0;
}
