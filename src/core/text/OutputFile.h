// Writes a file so that a failure never destroys what was there before: the text goes
// to a temporary file beside the target, which replaces the target only when every
// byte was written and the file closed without error.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orvane {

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

 private:
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temporary_;
  bool failed_ = false;
};

}  // namespace orvane
