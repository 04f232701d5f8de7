// Running programs in LinuxCNC's language, in executed lines per second: a facing program
// written as two loops (a million lines run from thirty written), a long program that uses
// no language at all (what every program would pay to go through the run), and the same
// program with a parameter in every move.
#include <benchmark/benchmark.h>

#include <string>

#include "language/ProgramRun.h"

namespace {

using namespace orvane;

// Passes stepping down, each a zigzag of rows across the work.
std::string LoopProgram(int passes, int rows) {
  return "G21 G90\n"
         "#<depth> = 0\n"
         "#<pass> = 0\n"
         "o100 while [#<pass> LT " +
         std::to_string(passes) +
         "]\n"
         "  #<depth> = [#<depth> - 0.1]\n"
         "  G0 Z2\n"
         "  G0 X0 Y0\n"
         "  G1 Z#<depth> F100\n"
         "  #<row> = 0\n"
         "  o110 repeat [" +
         std::to_string(rows) +
         "]\n"
         "    G1 X[100 * [#<row> MOD 2 EQ 0]] Y[#<row> * 0.5] F800 (row)\n"
         "    G1 Y[[#<row> + 1] * 0.5]\n"
         "    #<row> = [#<row> + 1]\n"
         "  o110 endrepeat\n"
         "  #<pass> = [#<pass> + 1]\n"
         "o100 endwhile\n"
         "G0 Z5\n"
         "M2\n";
}

std::string PlainProgram(int lines, bool withParameters) {
  std::string program = withParameters ? "G21 G90\n#1 = 0.25\n" : "G21 G90\n";
  for (int k = 0; k < lines; ++k) {
    const std::string x = std::to_string(k % 997) + "." + std::to_string(k % 10);
    program += withParameters ? "G1 X" + x + " Y[#1 * " + std::to_string(k % 89) + "] Z-#1 F600\n"
                              : "G1 X" + x + " Y12.5 Z-0.25 F600\n";
  }
  return program + "M2\n";
}

void Run(benchmark::State& state, const std::string& program) {
  std::int64_t executed = 0;
  for (auto _ : state) {
    TextProgramLines lines(program);
    ProgramRun run(lines);
    ExecutedLine line;
    std::size_t bytes = 0;
    while (run.Next(line)) {
      bytes += line.text.size();
      ++executed;
    }
    if (run.refusal()) state.SkipWithError(run.refusal()->text.c_str());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(executed);
}

void BM_FacingLoops(benchmark::State& state) { Run(state, LoopProgram(200, 1000)); }
BENCHMARK(BM_FacingLoops)->Unit(benchmark::kMillisecond);

void BM_PlainProgram(benchmark::State& state) { Run(state, PlainProgram(200000, false)); }
BENCHMARK(BM_PlainProgram)->Unit(benchmark::kMillisecond);

void BM_ParameterInEveryMove(benchmark::State& state) { Run(state, PlainProgram(200000, true)); }
BENCHMARK(BM_ParameterInEveryMove)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
