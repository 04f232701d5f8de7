// Runs a program to its end, as a person would from a shell, and captures what it says.
#pragma once

#include <string>
#include <vector>

namespace orvane::testing {

struct ProcessResult {
  int exitStatus = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` in `workingDir`, standard input from /dev/null.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir);

}  // namespace orvane::testing
