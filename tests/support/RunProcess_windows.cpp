// RunProcess on Windows: CreateProcessW, with what the program says going to files (no
// pipes to drain side by side), standard input from NUL.
#include <windows.h>

#include <filesystem>
#include <stdexcept>

#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "text/WideNames.h"

namespace orvane::testing {
namespace {

// Quotes one argument as the C runtime's parser reads it back.
std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument has to be quoted too: written bare it would leave nothing on the command
  // line, and the arguments after it would each move up one place.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    // Backslashes are counted and held back because their meaning depends on what follows. Before
    // a quote they are doubled and one more escapes the quote; before another character they stand
    // as they are. One backslash and a quote thus become three backslashes and a quote.
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote comes next, so trailing backslashes are doubled to keep it from being read
  // as an escaped quote.
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program writes its standard streams in text mode, CR LF; the tests state LF.
std::string WithLineFeeds(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir, const ProcessLimits& limits) {
  if (limits.fileSizeBytes > 0) throw std::runtime_error("Windows has no file size limit");
  // Holds both output files, so it must live until they are read at the end; its destructor
  // deletes them.
  TempDir streams;
  const std::wstring outPath = WideName(streams.File("out.txt"));
  const std::wstring errPath = WideName(streams.File("err.txt"));
  HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);

  std::wstring commandLine = QuoteArgument(WideName(program));
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(WideName(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring folder = WideName(workingDir);
  // With no application name given, Windows takes the program from the first word of the command
  // line, which must be a writable buffer. The TRUE lets the child inherit the three stream
  // handles.
  const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, folder.c_str(), &startup, &process);
  ::CloseHandle(in);
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) throw std::runtime_error("cannot start " + program);

  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  ProcessResult result;
  // When the code cannot be read, exitStatus keeps its -1. Codes above the int range come out
  // negative, so 0xFFFFFFFF also reads as -1.
  if (::GetExitCodeProcess(process.hProcess, &exitCode)) {
    result.exitStatus = static_cast<int>(exitCode);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  result.out = WithLineFeeds(ReadFileBytes(streams.File("out.txt")));
  result.err = WithLineFeeds(ReadFileBytes(streams.File("err.txt")));
  return result;
}

}  // namespace orvane::testing
