// The cost of progress reporting. Two jobs: the throughput job (the raster of
// cli_run_bench compensated over a 200 x 200 probe grid, about a million output lines
// from a small program), and the scan of the largest sample program (1.3 MB of short
// lines, where the reader calls back most often for the work done). Each runs without a
// progress callback, and with the reader's callback serving the command line's terminal
// line (written to /dev/null, shown from the start) or a stand-in for the dialog's (a
// clock read per report, as its throttle does). The runs alternate and each variant
// keeps its least CPU time, so that the machine's other work weighs on both alike;
// cost_pct is the difference over the base. On a busy shared machine that difference
// is mostly noise of a few percent either way, so the cost is also put together from
// parts that can be measured steadily: reports is how many callbacks one run makes,
// report_ns what one costs (the least over many batches of calls in a row), and
// estimate_pct their product over the run's time. The reader's own test per line is one
// comparison.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "TerminalProgress.h"
#include "commands/BrowseCommand.h"
#include "commands/CommandUi.h"
#include "commands/JobFiles.h"
#include "commands/RunCommand.h"
#include "job/JobSettings.h"
#include "preview/SegmentFile.h"
#include "support/ProbedJob.h"
#include "support/TempDir.h"
#include "surface/HeightMap.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGridPoints = 200;
constexpr double kSize = 100.0;  // probe area and program: 0 .. 100 in X and Y
constexpr int kPasses = 160;     // rows of the raster, as cli_run_bench's first size

class QuietUi : public orvane::CommandUi {
 public:
  // Adopt the extent, run anyway; neither take the modal reading nor run with doubtful
  // results.
  bool Ask(orvane::Question question, std::string_view) override {
    return question != orvane::Question::kModalReading && question != orvane::Question::kScanDoubts;
  }
};

// The job of cli_run_bench: a tilted, warped surface measured on a 200 x 200 grid.
orvane::testing::ProbedJob MakeJob(const std::string& dir) {
  orvane::testing::ProbedJob job = orvane::MakeStartJob(dir);
  job.xPoints = job.yPoints = kGridPoints;
  job.xEnd = job.yEnd = kSize;
  job.surface.zMin = std::numeric_limits<double>::max();
  job.surface.zMax = -job.surface.zMin;
  const double step = kSize / (kGridPoints - 1);
  for (int i = 0; i < kGridPoints; ++i) {
    for (int j = 0; j < kGridPoints; ++j) {
      const double x = i * step, y = j * step;
      const double z = 0.002 * x - 0.001 * y + 0.05 * std::sin(x / 9) * std::cos(y / 7);
      job.surface.grid.at(i, j) = {x, y, z};
      job.surface.zMin = std::min(job.surface.zMin, z);
      job.surface.zMax = std::max(job.surface.zMax, z);
    }
  }
  return job;
}

// Long feed moves with a semicircle at each turn, as cli_run_bench writes them.
std::string WriteRaster(const orvane::testing::TempDir& dir) {
  const std::string path = dir.File("raster.nc");
  std::ofstream out(path);
  out << "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.5 F200\n";
  const double row = kSize / kPasses;
  for (int p = 0; p < kPasses; ++p) {
    const bool rightward = p % 2 == 0;
    out << "G1 X" << (rightward ? 100 : 0) << " F1200\n";
    out << (rightward ? "G3" : "G2") << " X" << (rightward ? 100 : 0) << " Y" << p * row + row
        << " I0 J" << row / 2 << "\n";
  }
  out << "G0 Z5\nM30\n";
  return path;
}

enum class Reporting { kNone, kTerminal, kClockOnly };
enum class Job { kRun, kScan };

// CPU seconds of this thread: what the work itself costs, whatever else the machine does.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const std::string kLargestSample = ORVANE_SAMPLES_DIR "/camotics_tiger_large.nc";

struct CallbackTally {
  std::uint64_t reports = 0;
};

// One run of the job; its CPU seconds.
double TimedRun(Job jobKind, const orvane::testing::TempDir& dir, const std::string& program,
                const orvane::JobSettings& job, const orvane::HeightMap& heights,
                Reporting reporting, std::FILE* devNull, CallbackTally& tally) {
  QuietUi ui;
  orvane::SegmentWriter segments;
  orvane::OutputFile output;
  orvane::cli::TerminalProgress terminal(devNull, std::chrono::milliseconds(0));
  terminal.Start("Compensating raster.nc");
  std::chrono::steady_clock::time_point lastServed{};
  const double started = ThreadSeconds();
  auto input = orvane::TextLineReader::Open(jobKind == Job::kRun ? program : kLargestSample);
  if (!input) return 0;
  if (reporting == Reporting::kTerminal) {
    input->SetProgressCallback([&](const orvane::ReadProgress& progress) {
      terminal.Report(progress);
      ++tally.reports;
      return true;
    });
  } else if (reporting == Reporting::kClockOnly) {
    input->SetProgressCallback([&](const orvane::ReadProgress&) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastServed > std::chrono::milliseconds(25)) lastServed = now;
      ++tally.reports;
      return true;
    });
  }
  if (jobKind == Job::kRun) {
    output.Open(dir.File("raster_RUN.nc"));
    segments.BeginSegmentFile(dir.File("DRAWNG.TMP"));
    orvane::WriteCompensatedGCode(*input, output, job, heights, segments,
                                  orvane::JobFiles(job).scan);
    segments.FinishSegmentFile(0, 0, 0, 100, 100, 0);
    output.Commit();
  } else {
    orvane::JobSettings scanned = orvane::MakeStartJob(dir.path());
    segments.BeginSegmentFile(dir.File("DRAWOG.TMP"));
    orvane::ScanGCodeBounds(*input, scanned.reading.get(), orvane::AreaOf(scanned), ui, segments);
    segments.FinishSegmentFile(0, 0, 0, 1, 1, 0);
  }
  return ThreadSeconds() - started;
}

// Nanoseconds one report costs with the given reporting: the least over batches of calls.
double NanosecondsPerReport(Reporting reporting, std::FILE* devNull) {
  constexpr int kBatches = 50;
  constexpr int kCallsPerBatch = 10000;
  orvane::cli::TerminalProgress terminal(devNull, std::chrono::milliseconds(0));
  terminal.Start("Compensating raster.nc");
  std::chrono::steady_clock::time_point lastServed{};
  orvane::ReadProgress progress{1000, 100000, 30};
  double least = std::numeric_limits<double>::max();
  for (int batch = 0; batch < kBatches; ++batch) {
    const double started = ThreadSeconds();
    for (int call = 0; call < kCallsPerBatch; ++call) {
      progress.bytesRead += orvane::TextLineReader::kProgressBytes;
      if (reporting == Reporting::kTerminal) {
        terminal.Report(progress);
      } else {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastServed > std::chrono::milliseconds(25)) lastServed = now;
      }
      benchmark::DoNotOptimize(lastServed);
    }
    least = std::min(least, (ThreadSeconds() - started) / kCallsPerBatch * 1e9);
  }
  return least;
}

void BM_ProgressCost(benchmark::State& state) {
  static orvane::testing::TempDir dir;
  static const orvane::testing::ProbedJob job = MakeJob(dir.path());
  static const orvane::HeightMap heights(job, job.surface);
  static const std::string program = WriteRaster(dir);
  const auto jobKind = static_cast<Job>(state.range(0));
  const auto reporting = static_cast<Reporting>(state.range(1));
  std::FILE* devNull = std::fopen("/dev/null", "w");
  double fastestBase = std::numeric_limits<double>::max();
  double fastestWith = std::numeric_limits<double>::max();
  CallbackTally tally;
  for (auto _ : state) {
    CallbackTally none;
    const double base =
        TimedRun(jobKind, dir, program, job, heights, Reporting::kNone, devNull, none);
    tally = {};
    const double with = TimedRun(jobKind, dir, program, job, heights, reporting, devNull, tally);
    if (base <= 0) {
      state.SkipWithError("the program cannot be read");
      break;
    }
    fastestBase = std::min(fastestBase, base);
    fastestWith = std::min(fastestWith, with);
    state.SetIterationTime(with);
  }
  state.counters["base_ms"] = fastestBase * 1000;
  state.counters["with_ms"] = fastestWith * 1000;
  state.counters["cost_pct"] = (fastestWith - fastestBase) / fastestBase * 100;
  state.counters["reports"] = static_cast<double>(tally.reports);
  const double perReport = NanosecondsPerReport(reporting, devNull);
  state.counters["report_ns"] = perReport;
  state.counters["estimate_pct"] =
      static_cast<double>(tally.reports) * perReport * 1e-9 / fastestBase * 100;
  std::fclose(devNull);
  state.SetLabel(std::string(jobKind == Job::kRun ? "run of the raster, " : "scan of tiger, ") +
                 (reporting == Reporting::kTerminal ? "terminal line" : "clock read per report"));
}
BENCHMARK(BM_ProgressCost)
    ->ArgsProduct({{static_cast<int>(Job::kRun), static_cast<int>(Job::kScan)},
                   {static_cast<int>(Reporting::kTerminal),
                    static_cast<int>(Reporting::kClockOnly)}})
    ->ArgNames({"job", "reporting"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
