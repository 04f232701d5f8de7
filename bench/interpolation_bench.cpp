// Height lookups on the largest probe grid, 200 x 200 measured (jittered) points: the
// fixed split's 45-degree lookup by binary search against the plain scan of every
// candidate point, over the same points (the ratio of the two times per lookup is the
// speed-up), and the surface split's cell-diagonal lookup.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "job/JobSettings.h"
#include "support/ProbedJob.h"
#include "support/ReferenceInterpolation.h"
#include "surface/HeightMap.h"

namespace {

using orvane::testing::ProbedJob;

constexpr int kPoints = 200;      // per axis
constexpr double kWidth = 300.0;  // probe area, program units
constexpr double kDepth = 200.0;
constexpr double kJitterOfSpacing = 0.2;  // measured positions off the lattice by up to this
constexpr std::size_t kLookups = 4096;    // distinct points, visited in turn

std::unique_ptr<ProbedJob> MakeJob(orvane::SplitRule split) {
  auto job = std::make_unique<ProbedJob>();
  job->splitRule = split;
  job->xStart = 0;
  job->yStart = 0;
  job->xEnd = kWidth;
  job->yEnd = kDepth;
  job->xPoints = kPoints;
  job->yPoints = kPoints;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> jitter(-kJitterOfSpacing, kJitterOfSpacing);
  const double sx = kWidth / (kPoints - 1);
  const double sy = kDepth / (kPoints - 1);
  for (int i = 0; i < kPoints; ++i) {
    for (int j = 0; j < kPoints; ++j) {
      const double x = i * sx + jitter(random) * sx;
      const double y = j * sy + jitter(random) * sy;
      job->surface.grid.at(i, j) = {
          x, y, 0.002 * x - 0.001 * y + 0.05 * std::sin(x / 20) * std::cos(y / 15)};
    }
  }
  return job;
}

std::vector<std::pair<double, double>> MakeLookups() {
  std::mt19937_64 random(11);
  // A little beyond the area on every side, as a program's lead-ins are.
  std::uniform_real_distribution<double> x(-5, kWidth + 5);
  std::uniform_real_distribution<double> y(-5, kDepth + 5);
  std::vector<std::pair<double, double>> points(kLookups);
  for (auto& p : points) p = {x(random), y(random)};
  return points;
}

// The fixed split's job (the 45-degree lookup) and the surface split's.
const ProbedJob& Job() {
  static const std::unique_ptr<ProbedJob> job = MakeJob(orvane::SplitRule::kFixed);
  return *job;
}
const ProbedJob& SurfaceSplitJob() {
  static const std::unique_ptr<ProbedJob> job = MakeJob(orvane::SplitRule::kSurface);
  return *job;
}

const std::vector<std::pair<double, double>>& Lookups() {
  static const std::vector<std::pair<double, double>> points = MakeLookups();
  return points;
}

// The height lookup of `job`'s split rule at each point of Lookups() in turn.
void TimeLookups(benchmark::State& state, const ProbedJob& job) {
  const orvane::HeightMap map(job, job.surface);
  const auto& points = Lookups();
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[next];
    benchmark::DoNotOptimize(map.InterpolateHeight(x, y));
    next = (next + 1) % points.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_FastLookup(benchmark::State& state) { TimeLookups(state, Job()); }
BENCHMARK(BM_FastLookup);

void BM_CellDiagonalLookup(benchmark::State& state) { TimeLookups(state, SurfaceSplitJob()); }
BENCHMARK(BM_CellDiagonalLookup);

void BM_PlainScan(benchmark::State& state) {
  const ProbedJob& job = Job();
  const auto& points = Lookups();
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[next];
    benchmark::DoNotOptimize(orvane::testing::InterpolateHeightByScan(job, x, y));
    next = (next + 1) % points.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PlainScan);

// What a Run pays once before the first lookup.
void BM_BuildTables(benchmark::State& state) {
  const ProbedJob& job = Job();
  for (auto _ : state) {
    orvane::HeightMap map(job, job.surface);
    benchmark::DoNotOptimize(&map);
  }
}
BENCHMARK(BM_BuildTables);

}  // namespace

BENCHMARK_MAIN();
