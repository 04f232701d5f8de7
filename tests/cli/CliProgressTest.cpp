// orvane-cli's progress line: on a terminal only, rewritten in place, wiped before the
// command's own output, silenced by --quiet.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CliApp.h"
#include "CliOptions.h"
#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "TerminalProgress.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FlatScan;
using testing::TempDir;
using testing::WriteFileBytes;

// What the program wrote on its error stream, captured through a temporary file.
struct Captured {
  int exitCode = -1;
  std::string errors;
};

class CliProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enough lines for many progress reports (20,000), each move one short piece.
    std::string program = "G21\nG0 X0 Y0 Z5\nG1 Z-1 F100\n";
    for (int k = 0; k < 20000; ++k) program += k % 2 == 0 ? "G1 X0.01 Y0\n" : "G1 X0 Y0\n";
    WriteFileBytes(dir_.File("part.nc"), program);
    WriteFileBytes(dir_.File("scan.csv"), FlatScan());
  }

  Captured Run(std::vector<std::string> args, bool terminal) {
    std::FILE* errors = std::tmpfile();
    std::FILE* output = std::tmpfile();
    cli::CliStreams streams;
    streams.errors = errors;
    streams.output = output;
    streams.progress = terminal;
    streams.progressShowsAfter = std::chrono::milliseconds(0);
    // The area is not the program's extent: --yes answers the question that raises.
    std::vector<std::string> all = testing::WithOriginalReading(
        {"-C", dir_.path(), "--no-autorun", "--yes", "--area", "0,0,20,10", "--points", "4,4"});
    all.insert(all.end(), args.begin(), args.end());
    Captured captured;
    captured.exitCode = cli::RunCli(all, streams);
    std::rewind(errors);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, errors)) > 0)
      captured.errors.append(buffer, got);
    std::fclose(errors);
    std::fclose(output);
    return captured;
  }

  TempDir dir_;
};

TEST_F(CliProgressTest, ATerminalSeesTheScanAndTheRunMoveAndThenAClearedLine) {
  Captured run = Run({"run", dir_.File("part.nc")}, true);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("\rScanning part.nc: "), std::string::npos);
  EXPECT_NE(run.errors.find("\rCompensating part.nc: "), std::string::npos);
  EXPECT_NE(run.errors.find("% (line "), std::string::npos);
  // Wiped before the report: a carriage return after blanks, then the report.
  const std::string report =
      "20002 moves compensated\nsurface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
      std::string(testing::kNoRecordNote);
  ASSERT_TRUE(run.errors.ends_with("\r" + report)) << run.errors;
  run.errors.resize(run.errors.size() - report.size());
  // Nothing else stands on a line of its own: run offers no area (its area is the one
  // probed).
  EXPECT_EQ(run.errors.find('\n'), std::string::npos) << run.errors;
}

TEST_F(CliProgressTest, NoProgressOffATerminalOrWithQuiet) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    Captured run = terminal ? Run({"--quiet", "run", dir_.File("part.nc")}, true)
                            : Run({"run", dir_.File("part.nc")}, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors,
              "20002 moves compensated\nsurface: tilt X 0.0000, Y 0.0000 per 100, warp 0.0000\n" +
                  std::string(testing::kNoRecordNote));
  }
  cli::ParseResult parsed = cli::ParseCommandLine({"-q", "scan", "a.nc"});
  EXPECT_TRUE(parsed.options.quiet);
}

TEST(TerminalProgressTest, SaysHowFarInPercentAndLines) {
  EXPECT_EQ(cli::TerminalProgress::LineFor("Compensating tiger.nc", {650000, 1300000, 13700}),
            "Compensating tiger.nc: 50% (line 13,700 of about 27,400)");
  EXPECT_EQ(cli::TerminalProgress::LineFor("Scanning a.nc", {0, 0, 0}), "Scanning a.nc: (line 0)");
}

}  // namespace
}  // namespace orvane
