// A program folder for orvane-cli runs of one small program, part.nc, over the flat
// scan.csv of the 4 x 4 grid over (0, 0) - (20, 10), outputs in AutoRun/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::testing {

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.File("AutoRun"));
    WriteFileBytes(dir_.File("scan.csv"), FlatScan());  // 0.25 everywhere
  }

  // Writes `program` as part.nc and runs orvane-cli with `args` and part.nc.
  ProcessResult RunProgram(const std::string& program, std::vector<std::string> args) {
    WriteFileBytes(dir_.File("part.nc"), program);
    args.push_back("part.nc");
    return RunProcess(CliPath(), args, dir_.path());
  }

  std::string Output() { return ReadFileBytes(dir_.File("AutoRun/part_RUN.nc")); }

  TempDir dir_;
};

}  // namespace orvane::testing
