// The orvane-cli under test: the build's own, or the copy that ORVANE_CLI names (CI runs
// the permission tests from a copy, as a user who may not reach the build folder).
#pragma once

#include <cstdlib>
#include <string>

namespace orvane::testing {

inline std::string CliPath() {
  const char* copy = std::getenv("ORVANE_CLI");
  return copy != nullptr && *copy != '\0' ? copy : ORVANE_CLI_PATH;
}

}  // namespace orvane::testing
