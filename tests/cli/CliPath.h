// The orvane-cli under test: the build's own, or the copy that ORVANE_CLI names (CI runs
// the permission tests from a copy, as a user who may not reach the build folder).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace orvane::testing {

inline std::string CliPath() {
  const char* copy = std::getenv("ORVANE_CLI");
  return copy != nullptr && *copy != '\0' ? copy : ORVANE_CLI_PATH;
}

// `args` after the options that choose the strict reading and the fixed split, the
// original behaviour whose outputs the tests that use this pin down; an option in `args`
// still overrides them.
inline std::vector<std::string> WithOriginalReading(std::vector<std::string> args) {
  args.insert(args.begin(), {"--no-modal", "--split", "fixed"});
  return args;
}

}  // namespace orvane::testing
