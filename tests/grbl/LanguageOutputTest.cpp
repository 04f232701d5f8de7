// A program in LinuxCNC's language, compensated by orvane-cli, streamed to the real grbl
// 1.1: grbl knows no parameters, expressions or O-words, and must take every line of the
// program as it ran. In grbl's check mode each line is read and checked, nothing moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProbeJob.h"
#include "cli/ProbeResultsFixture.h"
#include "support/RunProcess.h"
#include "support/TextLines.h"

namespace orvane::testing {
namespace {

// Every kind of line a run writes: a program's number, assignments, O-words, a subroutine
// and a loop, values in every word, a message with its values, a ";" comment holding a
// parenthesis (once written "( a) b)", which grbl read as the words "b)").
constexpr const char* kLanguageProgram =
    "O1000 (pocket)\n"
    "G21 G90\n"
    "#<feed> = 300\n"
    "#<_depth> = -0.5\n"
    "o<corner> sub\n"
    "  G1 X[#1 + 2] Y#2 F#<_feed2>\n"
    "  G2 X[#1 + 4] Y[#2 - 2] I0 J[-2]\n"
    "o<corner> endsub\n"
    "#<_feed2> = [#<feed> / 2]\n"
    "S[1000 * 12] M3\n"
    "G4 P[0.5 / 2]\n"
    "G0 X5 Y5 Z2\n"
    "G1 Z#<_depth> F#<feed> ; plunge (slowly) here\n"
    "#1 = 0\n"
    "o10 while [#1 LT 2]\n"
    "  o<corner> call [5 + #1 * 8] [7]\n"
    "  G1 Y[5 + #1] (DEBUG, pass #1)\n"
    "  #1 = [#1 + 1]\n"
    "o10 endwhile\n"
    "G0 Z2\n"
    "M5\n"
    "M2\n";

TEST_F(GrblSimulatorTest, GrblTakesEveryLineOfAProgramWrittenAsItRan) {
  StartSimulator(SimulatorOptions{});
  std::filesystem::create_directory(dir.File("AutoRun"));
  WriteFileBytes(dir.File("scan.csv"), GridScan(0, 0, 30, 30, 4, 4, [](double x, double y) {
                   return 0.01 * x - 0.02 * y;
                 }));
  WriteFileBytes(dir.File("part.nc"), kLanguageProgram);
  const ProcessResult ran = RunProcess(ORVANE_CLI_PATH,
                                       {"-C", dir.path(), "--area", "0,0,30,30", "--points", "4,4",
                                        "--calibration", "0", "--yes", "run", "part.nc"},
                                       dir.path());
  ASSERT_EQ(ran.exitStatus, 0) << ran.err;
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(dir.File("AutoRun/part_RUN.nc")));
  ASSERT_GT(lines.size(), 20u);

  std::string error;
  std::unique_ptr<SerialPort> link = SerialPort::Open(simulator->port(), kDefaultBaud, error);
  ASSERT_NE(link, nullptr) << error;
  GrblSession session(*link, TestTimings(), nullptr);
  ASSERT_EQ(session.Start().kind, AnswerKind::kOk);
  ASSERT_EQ(session.Send("$C").kind, AnswerKind::kOk);
  for (const std::string& line : lines) {
    const Answer answer = session.Send(line);
    EXPECT_EQ(answer.kind, AnswerKind::kOk)
        << "grbl answers \"" << line << "\" with " << answer.text << " " << answer.code;
  }
}

}  // namespace
}  // namespace orvane::testing
