// The programs a reading must refuse, kept as data in data/programs/refused/modal and
// data/programs/refused/strict: NAME.ngc, and beside it NAME.expect with the line the
// refusal names and its reason, each on a line of its own ("line: 4", "reason: ..."),
// then notes ("note: ..."). Adding a case is adding the two files; the reader tests and
// orvane-cli's tests both walk the folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::testing {

struct RefusedProgram {
  std::string name;  // the file name without .ngc
  std::string path;  // of the .ngc
  std::string text;  // the program
  std::int64_t line = 0;
  std::string reason;
};

// The cases in data/programs/refused/`reading` ("modal" or "strict"), by name. A case
// whose side file is missing or unreadable comes back with line 0 and, as its reason,
// what is wrong with it, which no refusal matches.
std::vector<RefusedProgram> ReadRefusedPrograms(const std::string& reading);

}  // namespace orvane::testing
