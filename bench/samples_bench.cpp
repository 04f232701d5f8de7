// The core's Browse scan and compensated writer over every sample program written by
// CAM software (../shared/samples/gcode), each over a 200 x 200 probe grid laid over its
// own extent: output lines per second for real programs, with their arcs, comments and
// block numbers, with the defaults (the modal reading, the surface split) and with the
// original strict reading and fixed split.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/BrowseCommand.h"
#include "commands/JobFiles.h"
#include "commands/RunCommand.h"
#include "surface/HeightMap.h"

namespace {

namespace fs = std::filesystem;
using orvane::JobSettings;

constexpr int kGridPoints = 200;

class QuietUi : public orvane::CommandUi {
 public:
  // Adopt the extent, run anyway; neither take the modal reading nor run with doubtful
  // results.
  bool Ask(orvane::Question question, std::string_view) override {
    return question != orvane::Question::kModalReading && question != orvane::Question::kScanDoubts;
  }
};

struct Scratch {
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "orvane-samples-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// A gently warped surface over the program's extent, probed on the full grid.
void ProbeOverExtent(JobSettings& job, orvane::ProbedSurface& surface) {
  const double sx = (job.xEnd - job.xStart) / (kGridPoints - 1);
  const double sy = (job.yEnd - job.yStart) / (kGridPoints - 1);
  job.xPoints = job.yPoints = kGridPoints;
  surface.zMax = 0;
  for (int i = 0; i < kGridPoints; ++i) {
    for (int j = 0; j < kGridPoints; ++j) {
      const double x = job.xStart + i * sx;
      const double y = job.yStart + j * sy;
      const double z = 0.01 * std::sin(i * 0.1) * std::cos(j * 0.07);
      surface.grid.at(i, j) = {x, y, z};
      surface.zMax = std::max(surface.zMax, z);
    }
  }
}

// How a program is read and where its feed moves are cut.
struct Way {
  const char* name;
  orvane::Reading reading;
  orvane::SplitRule rule;
};
constexpr Way kWays[] = {{"/defaults", orvane::Reading::kModal, orvane::SplitRule::kSurface},
                         {"/strict-fixed", orvane::Reading::kStrict, orvane::SplitRule::kFixed}};

void BM_Sample(benchmark::State& state, const fs::path& program, Way way) {
  Scratch scratch;
  auto job = std::make_unique<JobSettings>(orvane::MakeStartJob(scratch.dir.string()));
  job->splitRule = way.rule;
  job->reading = way.reading;
  QuietUi ui;
  orvane::SegmentWriter segments;
  if (!orvane::ScanProgramFile(program.string(), *job, ui, segments).read) {
    state.SkipWithError("cannot read the sample");
    return;
  }
  auto surface = std::make_unique<orvane::ProbedSurface>();
  ProbeOverExtent(*job, *surface);
  const orvane::HeightMap heights(*job, *surface);
  const std::string output = (scratch.dir / "out.nc").string();
  std::uint64_t lines = 0;
  for (auto _ : state) {
    auto input = orvane::TextLineReader::Open(program.string());
    orvane::OutputFile out;
    if (!input || !out.Open(output)) {
      state.SkipWithError("cannot open the files");
      return;
    }
    segments.BeginSegmentFile((scratch.dir / "DRAWNG.TMP").string());
    const orvane::CompensationReport report = orvane::WriteCompensatedGCode(
        *input, out, *job, heights, segments, orvane::JobFiles(*job).scan);
    segments.FinishSegmentFile(0, 0, 0, 0, 0, 0);
    if (report.refusal) {
      state.SkipWithError(
          ("refused at line " + std::to_string(report.refusal->line) + ": " + report.refusal->text)
              .c_str());
      return;
    }
    if (!out.Commit()) state.SkipWithError("cannot write");
    lines = 0;
    auto written = orvane::TextLineReader::Open(output);
    std::string line;
    while (written->ReadLine(line)) lines += !line.empty() && line.back() == '\n';
  }
  state.counters["output_lines"] = static_cast<double>(lines);
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> samples;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(ORVANE_SAMPLES_DIR, error)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") samples.push_back(entry);
  }
  std::sort(samples.begin(), samples.end());
  for (const fs::path& sample : samples) {
    for (const Way& way : kWays) {
      benchmark::RegisterBenchmark((sample.filename().string() + way.name).c_str(), BM_Sample,
                                   sample, way)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
