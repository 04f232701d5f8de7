/*
 * Loads a folder of test programs, pairing each `.ngc` with the `.expect` file of the same stem.
 * ReadRefusedPrograms walks the folder and ReadSideFile fills in the expected line and reason. A
 * faulty side file is reported inside its own case, so the walk goes on, but a missing folder
 * makes the directory iterator throw.
 */
#include "support/RefusedPrograms.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::testing {
namespace {

// Fills `program.line` and `program.reason` from the side file's text.
void ReadSideFile(const std::string& text, RefusedProgram& program) {
  std::istringstream lines(text);
  bool hasLine = false;
  bool hasReason = false;
  for (std::string line; std::getline(lines, line);) {
    // Lines with other prefixes are passed over, and a repeated prefix overwrites the earlier
    // value. The space after the colon is part of the match.
    if (line.starts_with("line: ")) {
      program.line = ParseInteger(line.substr(6));
      hasLine = true;
    } else if (line.starts_with("reason: ")) {
      program.reason = line.substr(8);
      hasReason = true;
    }
  }
  // Program lines count from 1, so a 0 or negative number is treated like a missing one, and a
  // reason already read is replaced.
  if (!hasLine || !hasReason || program.line < 1) {
    program.line = 0;
    program.reason =
        "the side file of " + program.name + " lacks a \"line: N\" or \"reason:\" line";
  }
}

}  // namespace

std::vector<RefusedProgram> ReadRefusedPrograms(const std::string& reading) {
  const std::filesystem::path folder =
      std::filesystem::path(ORVANE_TEST_DATA_DIR) / "programs" / "refused" / reading;
  std::vector<RefusedProgram> programs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".ngc") continue;
    RefusedProgram program;
    program.name = entry.path().stem().string();
    program.path = entry.path().string();
    program.text = ReadFileBytes(program.path);
    std::filesystem::path side = entry.path();
    side.replace_extension(".expect");
    if (FileExists(side.string())) {
      ReadSideFile(ReadFileBytes(side.string()), program);
    } else {
      // The line keeps its default of 0 here.
      program.reason = "no side file " + side.filename().string();
    }
    programs.push_back(std::move(program));
  }
  // Directory iteration has no specified order; sorting makes runs repeatable.
  std::sort(programs.begin(), programs.end(),
            [](const RefusedProgram& a, const RefusedProgram& b) { return a.name < b.name; });
  return programs;
}

}  // namespace orvane::testing
