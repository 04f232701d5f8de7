// Arbitrary bytes as a program in LinuxCNC's language, run to its end: the run must end
// (its loops are bounded), never fault, and hand on nothing a controller without the
// language would have to read: no parameter or expression left in a line of words, every
// statement a comment. After its end nothing more runs; the lines after it come in the
// file's order, those that hold the language as comments. A refusal names a line of the
// program.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "language/OWord.h"
#include "language/ProgramRun.h"
#include "words/LineLexer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto check = [](bool holds) {
    if (!holds) std::abort();
  };
  const std::string_view program(reinterpret_cast<const char*>(data), size);
  std::int64_t lines = 1;
  for (char c : program) lines += c == '\n';
  TextProgramLines source(program);
  // Small enough that a loop without end is stopped quickly.
  RunLimits limits;
  limits.mostRepeatedLines = 2000;
  ProgramRun run(source, limits);
  ExecutedLine line;
  SplitText split;
  while (run.Next(line)) {
    check(line.number >= 1 && line.number <= lines);
    if (line.kind == ExecutedKind::kAsWritten) continue;
    check(!SplitComments(line.text, split));
    if (line.kind == ExecutedKind::kStatement) {
      check(split.words.empty());
    } else {
      check(split.words.find_first_of("#[") == std::string::npos);
      check(!StartsWithOWord(split.words));
    }
  }
  check(run.end() != RunEnd::kRunning);
  check(!run.Next(line));
  // After its end the lines go on unread, in the file's order; those that hold the
  // language as comments.
  std::int64_t after = run.endLine();
  while (run.NextAfterEnd(line)) {
    check(line.number == ++after && line.number <= lines);
    if (line.kind == ExecutedKind::kAsWritten) {
      if (line.cut || SplitComments(line.text, split)) continue;
      check(split.words.find_first_of("#[") == std::string::npos);
      check(!StartsWithOWord(split.words));
    } else {
      check(line.kind == ExecutedKind::kStatement && !SplitComments(line.text, split));
      check(split.words.empty());
    }
  }
  check(run.refusal().has_value() == (run.end() == RunEnd::kRefused));
  if (run.refusal()) {
    check(run.refusal()->line >= 1 && run.refusal()->line <= lines);
    check(!run.refusal()->text.empty());
  }
  return 0;
}
