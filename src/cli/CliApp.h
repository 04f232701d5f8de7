// orvane-cli: the same Browse scan, Map and Run as the desktop dialog, without a screen.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace orvane::cli {

// Where the command line reads answers and writes its output. Questions are asked on
// `input` only when it is a terminal; otherwise they are answered No.
struct CliStreams {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  std::FILE* errors = stderr;
  bool interactive = false;
  // Progress of long scans and runs on `errors`: only where that is a terminal, which
  // rewrites the line in place (a file or a pipe would collect every version of it).
  bool progress = false;
  std::chrono::milliseconds progressShowsAfter{500};
};

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a command's failure message was shown
inline constexpr int kExitUsage = 2;

int RunCli(const std::vector<std::string>& args, const CliStreams& streams);

}  // namespace orvane::cli
