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

struct ProcessLimits {
  // Largest file the program may write, in bytes; 0 for no limit. A write past it fails
  // (the program does not get the signal that would otherwise end it).
  unsigned long fileSizeBytes = 0;
};

// Runs `program` with `args` in `workingDir`, standard input from /dev/null.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessLimits& limits = {});

}  // namespace orvane::testing
