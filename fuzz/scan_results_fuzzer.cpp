// Arbitrary bytes as scan.csv: Run reads them into the probe grid, and the heights over
// that grid stay the same whether looked up fast or by visiting every cell.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "probe/HeightMap.h"
#include "probe/RunCommand.h"
#include "support/ReferenceInterpolation.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  JobState job = MakeStartJob(fuzz::ScratchDir());
  job.xStart = 0;
  job.yStart = 0;
  job.xEnd = 30;
  job.yEnd = 20;
  job.xPoints = 4;
  job.yPoints = 4;
  job.autoRun = 0;
  fuzz::WriteScratchFile(JoinPath(job.programDir, kScanFileName), data, size);
  // The path text names no program: Run stops after reading the results.
  fuzz::ScriptedUi ui(true, "");
  SegmentWriter segments;
  RunCommand(job, ui, segments);

  HeightMap heights(job);
  const double probes[][2] = {{0, 0},   {15, 10},   {30, 20},    {-5, 25},        {7.5, 3.25},
                              {29, 19}, {1e300, 0}, {0, -1e300}, {kUnset, kUnset}};
  for (const auto& p : probes) {
    double fast = heights.InterpolateHeight(p[0], p[1]);
    double plain = testing::InterpolateHeightByScan(job, p[0], p[1]);
    if (!SameBits(fast, plain)) std::abort();
  }
  return 0;
}
