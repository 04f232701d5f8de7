// Runs LinuxCNC's stand-alone G-code interpreter (rs274, from Debian's linuxcnc-uspace) on
// a program and reads back the canonical calls it prints, so that tests can judge a
// program by what a real controller would do with it rather than by our own reading.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace orvane::testing {

// One canonical call, e.g. STRAIGHT_FEED(1.0000, 2.0000, -0.5000, 0.0000, 0.0000, 0.0000).
struct CanonCall {
  int programLine = 0;          // counter rs274 prints before the call
  std::string name;             // STRAIGHT_FEED, ARC_FEED, LOG, ...
  std::string argumentText;     // everything between the parentheses, as printed
  std::vector<double> numbers;  // the arguments that read as numbers, in order
};

struct Rs274Result {
  bool finished = false;  // the interpreter reached the program's end without an error
  int exitStatus = -1;    // -1 when it was stopped (time or memory limit) or crashed
  std::vector<CanonCall> calls;
  std::string errors;  // what it said on stderr: the error and the offending line
};

// Where rs274 is; nullopt when it is not installed (tests then skip).
std::optional<std::string> FindRs274();

// Runs `programPath` through rs274 with a one-tool table, bounded to `seconds` of time
// and 2 GB of address space: a program without an end or with a broken arc can make it
// loop.
Rs274Result RunRs274(const std::string& programPath, int seconds = 60);

// The calls named `name`, in order.
std::vector<CanonCall> CallsNamed(const std::vector<CanonCall>& calls, const std::string& name);

}  // namespace orvane::testing

// In a test: skips when rs274 is not installed, except in CI, which installs it and where
// a missing interpreter must fail rather than hide every check behind a skip.
#define ORVANE_REQUIRE_RS274()                                              \
  do {                                                                      \
    if (!::orvane::testing::FindRs274()) {                                  \
      if (std::getenv("CI") != nullptr) FAIL() << "rs274 is not installed"; \
      GTEST_SKIP() << "rs274 (Debian's linuxcnc-uspace) is not installed";  \
    }                                                                       \
  } while (false)
