// Writes a file so that a failure never destroys what was there before: the text goes
// to a temporary file beside the target, which replaces the target only when every
// byte was written and the file closed without error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvane {

// Creates a new temporary file beside `target` for binary writing, named after it, and
// sets `temporary` to its path. Null, with `temporary` empty, when it cannot be created
// or when `target` exists but may not be written (as opening it for writing would fail).
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporary);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // discards an uncommitted file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file beside `target`. False when it cannot be created
  // (missing or read-only folder, ...); the target is untouched.
  bool Open(const std::string& target);

  void Write(std::string_view text);

  // Flushes, closes and renames the temporary file over the target. False when any
  // write, the close or the rename failed; the target is then untouched.
  bool Commit();

  // Removes the temporary file; the target is untouched.
  void Discard();

  bool IsOpen() const { return file_ != nullptr; }
  // Line feeds written since Open.
  std::uint64_t linesWritten() const { return linesWritten_; }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t linesWritten_ = 0;
  std::string target_;
  std::string temporary_;
  bool failed_ = false;
};

}  // namespace orvane
