// Judges programs read the modal way against LinuxCNC's rs274, one table row each:
//   judge_modal [--seconds N] [--split fixed|surface] [--outputs DIR] PROGRAM...
// With --outputs, each program's compensated output is kept in DIR, NAME.ngc as
// NAME.out.ngc.
// Exit status 1 when a compensated program does not follow its input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ModalJudge.h"

int main(int argc, char** argv) {
  int seconds = 60;
  orvane::SplitRule split = orvane::SplitRule::kSurface;  // the default, as orvane-cli has it
  std::string outputs;
  int failures = 0;
  std::printf("| program | reading | rs274 input / output | check |\n|---|---|---|---|\n");
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--seconds" && k + 1 < argc) {
      seconds = std::atoi(argv[++k]);
      continue;
    }
    if (arg == "--split" && k + 1 < argc) {
      split = std::string(argv[++k]) == "surface" ? orvane::SplitRule::kSurface
                                                  : orvane::SplitRule::kFixed;
      continue;
    }
    if (arg == "--outputs" && k + 1 < argc) {
      outputs = argv[++k];
      continue;
    }
    const std::string name = arg.substr(arg.find_last_of('/') + 1);
    orvane::testing::JudgeOptions judged;
    judged.split = split;
    if (!outputs.empty())
      judged.outputCopy = outputs + "/" + name.substr(0, name.rfind('.')) + ".out.ngc";
    const orvane::testing::ModalVerdict v = orvane::testing::JudgeProgram(arg, seconds, judged);
    if (v.refused) {
      std::printf("| %s | refused (%s) | - | - |\n", name.c_str(), v.refusal.c_str());
    } else {
      std::printf("| %s | compensated | %s / %s | %s: %s |\n", name.c_str(),
                  v.inputRuns ? "ends" : "stops", v.outputRuns ? "ends" : "stops",
                  v.followed ? "passed" : "FAILED", v.detail.c_str());
      if (!v.followed) ++failures;
    }
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
