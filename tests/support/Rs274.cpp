#include "support/Rs274.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace orvane::testing {
namespace {

constexpr const char* kAddressSpaceLimit = "--as=2000000000";  // bytes
// One tool, so that programs with M6 T1 and G43 H1 run.
constexpr const char* kToolTable = "T1 P1 D3.175 Z0 ;end mill\n";

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::vector<double> NumbersOf(const std::string& argumentText) {
  std::vector<double> numbers;
  std::stringstream stream(argumentText);
  std::string item;
  while (std::getline(stream, item, ',')) {
    const char* begin = item.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end != begin) numbers.push_back(value);
  }
  return numbers;
}

// "   12 N..... ARC_FEED(20.0000, 0.0000, ...)" -> {12, "ARC_FEED", "20.0000, 0.0000, ..."}.
// The N field holds the block's own number when it has one ("N120  ") and dots otherwise.
std::optional<CanonCall> ParseCall(const std::string& line) {
  const std::size_t counterEnd = line.find_first_not_of(" 0123456789");
  std::size_t open = line.find('(');
  std::size_t close = line.rfind(')');
  if (counterEnd == std::string::npos || line[counterEnd] != 'N' || open == std::string::npos ||
      close == std::string::npos || close < open) {
    return std::nullopt;
  }
  const std::size_t numberEnd = line.find(' ', counterEnd);
  const std::size_t nameStart = line.find_first_not_of(' ', numberEnd);
  if (numberEnd == std::string::npos || nameStart == std::string::npos || nameStart > open) {
    return std::nullopt;
  }
  const std::size_t marker = counterEnd;
  CanonCall call;
  call.programLine = std::atoi(line.substr(0, marker).c_str());
  call.name = line.substr(nameStart, open - nameStart);
  call.argumentText = line.substr(open + 1, close - open - 1);
  if (call.name != "LOG" && call.name != "LOGOPEN" && call.name != "COMMENT" &&
      call.name != "MESSAGE") {
    call.numbers = NumbersOf(call.argumentText);
  }
  return call;
}

}  // namespace

std::optional<std::string> FindRs274() {
  for (const char* candidate : {"/usr/bin/rs274", "/usr/local/bin/rs274"}) {
    if (IsExecutable(candidate)) return std::string(candidate);
  }
  return std::nullopt;
}

Rs274Result RunRs274(const std::string& programPath, int seconds) {
  Rs274Result result;
  std::optional<std::string> rs274 = FindRs274();
  if (!rs274) return result;
  TempDir work;
  const std::string toolTable = work.File("tool.tbl");
  WriteFileBytes(toolTable, kToolTable);
  // rs274 maps its tool table into $HOME/.tool.mmap: runs side by side that share the
  // file crash each other (SIGBUS), so each run gets a home of its own.
  ProcessResult run = RunProcess(
      "/usr/bin/env",
      {"HOME=" + work.path(), "/usr/bin/timeout", std::to_string(seconds), "/usr/bin/prlimit",
       kAddressSpaceLimit, *rs274, "-t", toolTable, "-g", programPath},
      work.path());
  // timeout exits 124 when it had to stop the interpreter.
  result.exitStatus = run.exitStatus == 124 ? -1 : run.exitStatus;
  result.errors = run.err;
  std::stringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (std::optional<CanonCall> call = ParseCall(line)) result.calls.push_back(*call);
  }
  // rs274 says "executing" on stderr in every run; anything more is an error.
  std::string said = run.err;
  for (std::size_t at; (at = said.find("executing")) != std::string::npos;) said.erase(at, 9);
  bool silent = said.find_first_not_of(" \n") == std::string::npos;
  result.finished = result.exitStatus == 0 && silent;
  return result;
}

std::vector<CanonCall> CallsNamed(const std::vector<CanonCall>& calls, const std::string& name) {
  std::vector<CanonCall> named;
  for (const CanonCall& call : calls) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

}  // namespace orvane::testing
