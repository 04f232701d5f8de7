// Each program of data/programs/refused/ (support/RefusedPrograms.h) run through
// orvane-cli with its reading, over a flat probe map large enough for every case: the
// run fails with the line and reason its side file names, and writes no program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliPath.h"
#include "ProbeResultsFixture.h"
#include "support/RefusedPrograms.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

void ExpectEachRefused(const std::string& reading, const std::vector<std::string>& options) {
  const std::vector<RefusedProgram> programs = ReadRefusedPrograms(reading);
  ASSERT_FALSE(programs.empty()) << "no programs in refused/" << reading;
  for (const RefusedProgram& program : programs) {
    SCOPED_TRACE(reading + "/" + program.name);
    TempDir dir;
    std::filesystem::create_directory(dir.File("AutoRun"));
    WriteFileBytes(dir.File("scan.csv"),
                   GridScan(-50, -50, 50, 50, 4, 4, [](double, double) { return 0.5; }));
    WriteFileBytes(dir.File("part.nc"), program.text);
    std::vector<std::string> args = {"--area", "-50,-50,50,50", "--points", "4,4", "--yes"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"run", "part.nc"});
    const ProcessResult result = RunProcess(CliPath(), args, dir.path());
    EXPECT_NE(result.exitStatus, 0);
    const std::string line =
        "orvane-cli: LINE " + std::to_string(program.line) + ": " + program.reason + "\n";
    EXPECT_NE((result.out + result.err).find(line), std::string::npos) << result.out << result.err;
    EXPECT_FALSE(FileExists(dir.File("AutoRun/part_RUN.nc")));
  }
}

TEST(CliRefusedPrograms, TheModalReadingRefusesEachAtItsLineForItsReason) {
  ExpectEachRefused("modal", {});
}

TEST(CliRefusedPrograms, TheModalReadingRefusesEachLanguageProgramAtItsLineForItsReason) {
  ExpectEachRefused("language", {});
}

TEST(CliRefusedPrograms, TheStrictReadingRefusesEachAtItsLineForItsReason) {
  ExpectEachRefused("strict", {"--no-modal"});
}

}  // namespace
}  // namespace orvane::testing
