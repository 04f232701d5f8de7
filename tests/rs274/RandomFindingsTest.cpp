// Programs kept as data with the outcome expected beside them in NAME.expect, each
// compensated with the modal reading and judged against rs274:
// - data/programs/good/: programs of the constructs the reading follows, a case added by
//   adding its two files;
// - data/programs/random/: those the randomized judge (tools/judge_random.cpp) found
//   failing, in the reading or in the path check itself, each cut down by hand to the
//   smallest that shows its fault.
// The first line of NAME.expect is "follows" (compensated, and the path follows rs274's),
// or "follows or refused" (a refusal naming the line is right too). A line "wrong today:
// WHAT" marks a fault not yet mended: the program must still come out wrong, so that the
// mend is seen and the line taken out with it. Other lines are notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ModalJudge.h"
#include "support/Rs274.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

constexpr int kSecondsPerRun = 20;

struct Expectation {
  bool refusalAllowed = false;
  std::string wrongToday;  // what goes wrong today, when the fault is not mended yet
};

Expectation ReadExpectation(const std::string& path, std::string& error) {
  Expectation expectation;
  std::istringstream lines(ReadFileBytes(path));
  std::string outcome;
  std::getline(lines, outcome);
  if (outcome == "follows or refused") {
    expectation.refusalAllowed = true;
  } else if (outcome != "follows") {
    error = "the first line of " + path + " is neither \"follows\" nor \"follows or refused\"";
  }
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view kWrong = "wrong today: ";
    if (line.starts_with(kWrong)) expectation.wrongToday = line.substr(kWrong.size());
  }
  return expectation;
}

void ExpectEachOutcome(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(ORVANE_TEST_DATA_DIR) / "programs" / name;
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".ngc") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  ASSERT_FALSE(programs.empty()) << "no programs in " << folder;
  for (const std::filesystem::path& program : programs) {
    SCOPED_TRACE(program.filename().string());
    std::string error;
    std::filesystem::path side = program;
    side.replace_extension(".expect");
    ASSERT_TRUE(FileExists(side.string())) << "no side file " << side;
    const Expectation expected = ReadExpectation(side.string(), error);
    ASSERT_TRUE(error.empty()) << error;
    // A program rs274 stops on judges nothing.
    const Rs274Result input = RunRs274(program.string(), kSecondsPerRun);
    ASSERT_TRUE(input.finished) << "rs274 stops on the program: " << input.errors;

    const ModalVerdict verdict = JudgeModalProgram(program.string(), kSecondsPerRun);
    const bool follows = !verdict.refused && verdict.outputRuns && verdict.followed;
    const bool right = follows || (verdict.refused && expected.refusalAllowed);
    if (expected.wrongToday.empty()) {
      EXPECT_TRUE(right) << (verdict.refused ? "refused: " + verdict.refusal : verdict.detail);
    } else {
      EXPECT_FALSE(right) << "comes out right now ("
                          << (verdict.refused ? verdict.refusal : verdict.detail)
                          << "): take the \"wrong today\" line out of " << side.filename();
      EXPECT_FALSE(verdict.refused) << "refused, where it is to follow: " << verdict.refusal;
    }
  }
}

TEST(RandomFindings, EachProgramHasTheOutcomeItsSideFileStates) {
  ORVANE_REQUIRE_RS274();
  ExpectEachOutcome("random");
}

TEST(GoodPrograms, EachProgramHasTheOutcomeItsSideFileStates) {
  ORVANE_REQUIRE_RS274();
  ExpectEachOutcome("good");
}

}  // namespace
}  // namespace orvane::testing
