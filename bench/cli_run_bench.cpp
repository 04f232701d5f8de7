// orvane-cli run end to end on a large generated program over a 200 x 200 probe grid:
// output lines per second, peak memory for a program and for one ten times larger, the
// throughput job with the defaults and with the original strict reading and fixed split,
// and the floor: only reading the numbers in and formatting and writing the numbers out.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGridPoints = 200;
constexpr double kSize = 100.0;  // the probe area and the program span 0 .. 100 in X and Y

struct Workspace {
  fs::path dir;
  Workspace() {
    std::string pattern = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::create_directory(dir / "AutoRun");
    WriteSettings();
    WriteScan();
  }
  ~Workspace() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void WriteSettings() const {
    std::ofstream out(dir / "SETTINGS.SAV");
    out << "XSEL=49\nYSEL=49\nXSTR=0\nYSTR=0\nXEND=100\nYEND=100\nARUN=1\n";
  }

  // 200 x 200 measured points from a tilted, warped bed, slightly off the lattice.
  void WriteScan() const {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-0.003, 0.003);
    std::string csv;
    double step = kSize / (kGridPoints - 1);
    for (int i = 0; i < kGridPoints; ++i) {
      for (int k = 0; k < kGridPoints; ++k) {
        int j = i % 2 == 0 ? k : kGridPoints - 1 - k;
        double x = i * step, y = j * step;
        double z = 1.0 + 0.002 * x - 0.001 * y + 0.05 * std::sin(x / 9) * std::cos(y / 7);
        orvane::AppendFixed(csv, x + jitter(random), 4);
        csv += ',';
        orvane::AppendFixed(csv, y + jitter(random), 4);
        csv += ',';
        orvane::AppendFixed(csv, z, 4);
        csv += '\n';
      }
    }
    std::ofstream(dir / "scan.csv") << csv;
  }

  // A raster of long feed moves with a semicircle at each turn; `passes` rows. Each pass
  // writes about 6,700 output lines.
  fs::path WriteProgram(int passes) const {
    fs::path path = dir / ("raster" + std::to_string(passes) + ".nc");
    std::ofstream out(path);
    out << "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.5 F200\n";
    double row = kSize / passes;
    for (int p = 0; p < passes; ++p) {
      double y = p * row;
      bool rightward = p % 2 == 0;
      out << "G1 X" << (rightward ? 100 : 0) << " F1200\n";
      out << (rightward ? "G3" : "G2") << " X" << (rightward ? 100 : 0) << " Y" << y + row
          << " I0 J" << row / 2 << "\n";
    }
    out << "G0 Z5\nM30\n";
    return path;
  }

  // The same rows joined by straight steps instead of semicircles, every move with its
  // motion word or, `modalMotion`, the motion word only on the first feed move.
  fs::path WriteStraightProgram(int passes, bool modalMotion) const {
    fs::path path = dir / ((modalMotion ? "modal" : "words") + std::to_string(passes) + ".nc");
    std::ofstream out(path);
    out << "G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.5 F200\n";
    const char* word = modalMotion ? "" : "G1 ";
    double row = kSize / passes;
    for (int p = 0; p < passes; ++p) {
      out << word << "X" << (p % 2 == 0 ? 100 : 0) << " F1200\n";
      out << word << "Y" << (p + 1) * row << "\n";
    }
    out << "G0 Z5\nM30\n";
    return path;
  }
};

struct RunFigures {
  double seconds = 0;
  long peakKiB = 0;
  std::uintmax_t outputLines = 0;
};

// The options that choose the original way: the strict reading, the fixed split.
const std::vector<std::string> kStrictFixed = {"--no-modal", "--split", "fixed"};

// orvane-cli run of `program`, with `options` (none: the defaults).
RunFigures RunCli(const Workspace& ws, const fs::path& program,
                  const std::vector<std::string>& options = kStrictFixed) {
  std::vector<std::string> args = {"orvane-cli", "-C", ws.dir.string(), "--yes", "--quiet"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"run", program.string()});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // The report on standard error is not what is measured.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execv(ORVANE_CLI_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  RunFigures figures;
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peakKiB = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return figures;
  std::ifstream out(ws.dir / "AutoRun" / (program.stem().string() + "_RUN.nc"));
  std::string line;
  while (std::getline(out, line)) ++figures.outputLines;
  return figures;
}

Workspace& Shared() {
  static Workspace ws;
  return ws;
}

void BM_CliRun(benchmark::State& state) {
  Workspace& ws = Shared();
  fs::path program = ws.WriteProgram(static_cast<int>(state.range(0)));
  RunFigures figures;
  for (auto _ : state) {
    figures = RunCli(ws, program);
    state.SetIterationTime(figures.seconds);
  }
  if (figures.outputLines == 0) state.SkipWithError("orvane-cli run failed");
  state.counters["output_lines"] = static_cast<double>(figures.outputLines);
  state.counters["lines_per_s"] = figures.outputLines / figures.seconds;
  state.counters["peak_MiB"] = figures.peakKiB / 1024.0;
}
BENCHMARK(BM_CliRun)
    ->Arg(160)
    ->Arg(1600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// `lines` lines of "G1 X Y Z" with six decimals, as the compensated program writes them;
// `shift` is added to the first number.
void WriteFeedLines(orvane::OutputFile& out, std::uintmax_t lines, double shift) {
  std::string text;
  for (std::uintmax_t k = 0; k < lines; ++k) {
    const double t = static_cast<double>(k) / static_cast<double>(lines);
    text.assign("G1 X");
    orvane::AppendFixed(text, 100 * t + shift, 6);
    text += " Y";
    orvane::AppendFixed(text, 37.5 + t, 6);
    text += " Z";
    orvane::AppendFixed(text, -0.5 + 0.1 * t, 6);
    text += '\n';
    out.Write(text);
  }
}

// The floor of a run that writes `lines` output lines: read scan.csv and the program and
// parse their numbers, format and write three numbers a line, nothing else computed.
// A function of its own, so that a profile can count its instructions alone (callgrind
// --toggle-collect='*FloorSeconds*').
[[gnu::noinline]] double FloorSeconds(const Workspace& ws, const fs::path& program,
                                      std::uintmax_t lines) {
  const auto start = std::chrono::steady_clock::now();
  double sum = 0.0;
  for (const fs::path& input : {ws.dir / "scan.csv", program}) {
    auto reader = orvane::TextLineReader::Open(input.string());
    if (!reader) return 0.0;
    std::string line;
    while (reader->ReadLine(line)) {
      for (std::size_t at = 0; at < line.size(); ++at) {
        std::size_t length = 0;
        const char c = line[at];
        if ((c >= '0' && c <= '9') || c == '-') {
          sum += orvane::ParseDecimal(std::string_view(line).substr(at), &length);
          at += length;
        }
      }
    }
  }
  orvane::OutputFile out;
  if (!out.Open((ws.dir / "floor.nc").string())) return 0.0;
  // The numbers read in join the first one written, so that no reading is optimised away.
  WriteFeedLines(out, lines, sum * 1e-300);
  if (!out.Commit()) return 0.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The throughput job, 300 passes of 100 over the 200 x 200 grid: 0 with the defaults (the
// modal reading, the surface split), measured against its floor in the same iteration;
// 1 with the original strict reading and fixed split.
void BM_ThroughputJob(benchmark::State& state) {
  Workspace& ws = Shared();
  fs::path program = ws.WriteProgram(static_cast<int>(state.range(0)));
  const bool defaults = state.range(1) == 0;
  RunFigures figures;
  double floorSeconds = 0.0;
  double runSeconds = 0.0;
  for (auto _ : state) {
    figures = RunCli(ws, program, defaults ? std::vector<std::string>{} : kStrictFixed);
    state.SetIterationTime(figures.seconds);
    runSeconds += figures.seconds;
    if (defaults) floorSeconds += FloorSeconds(ws, program, figures.outputLines);
  }
  if (figures.outputLines == 0) state.SkipWithError("orvane-cli run failed");
  state.SetLabel(defaults ? "defaults" : "strict-fixed");
  state.counters["output_lines"] = static_cast<double>(figures.outputLines);
  state.counters["peak_MiB"] = figures.peakKiB / 1024.0;
  if (defaults && floorSeconds > 0.0) {
    state.counters["floor_ms"] = 1000.0 * floorSeconds / static_cast<double>(state.iterations());
    state.counters["times_floor"] = runSeconds / floorSeconds;
  }
}
BENCHMARK(BM_ThroughputJob)
    ->Args({300, 0})
    ->Args({300, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// The reading on the same jobs: 0 strict, 1 modal (the raster with arcs); 2 strict and 3
// modal on the straight raster, the modal one written without motion words.
void BM_CliRunReading(benchmark::State& state) {
  Workspace& ws = Shared();
  const int passes = static_cast<int>(state.range(0));
  const std::int64_t variant = state.range(1);
  const bool modal = variant % 2 == 1;
  const fs::path program = variant < 2 ? ws.WriteProgram(passes)
                                       : ws.WriteStraightProgram(passes, /*modalMotion=*/modal);
  RunFigures figures;
  for (auto _ : state) {
    figures = RunCli(ws, program, {modal ? "--modal" : "--no-modal", "--split", "fixed"});
    state.SetIterationTime(figures.seconds);
  }
  if (figures.outputLines == 0) state.SkipWithError("orvane-cli run failed");
  state.counters["output_lines"] = static_cast<double>(figures.outputLines);
  state.counters["lines_per_s"] = figures.outputLines / figures.seconds;
  state.counters["peak_MiB"] = figures.peakKiB / 1024.0;
}
BENCHMARK(BM_CliRunReading)
    ->ArgsProduct({{160, 1600}, {0, 1, 2, 3}})
    ->ArgNames({"passes", "reading"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The floor: format and write as many "G1 X Y Z" lines, with nothing else done.
void BM_FormatAndWriteOnly(benchmark::State& state) {
  Workspace& ws = Shared();
  const std::int64_t lines = state.range(0);
  for (auto _ : state) {
    orvane::OutputFile out;
    if (!out.Open((ws.dir / "floor.nc").string())) state.SkipWithError("cannot write");
    WriteFeedLines(out, static_cast<std::uintmax_t>(lines), 0.0);
    if (!out.Commit()) state.SkipWithError("cannot write");
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FormatAndWriteOnly)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
