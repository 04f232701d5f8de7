// Writes a file so that a failure never destroys what was there before, and a process
// killed part-way leaves nothing behind: the text goes to an unnamed temporary file in
// the target's folder (O_TMPFILE), which is linked into place only when every byte was
// written. Where the file system offers no unnamed files, and always on Windows, a named
// temporary file beside the target stands in and is renamed over it (MoveFileExW there).
// A text file gets this system's line ends (kTextLineEnd): CR LF on Windows, as text mode
// writes them. OutputFile_posix.cpp or OutputFile_windows.cpp opens and places the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace orvane {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // discards an uncommitted file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  enum class Mode { kText, kBinary };

  // Creates the temporary file for `target`. False when it cannot be created (missing or
  // read-only folder, read-only target ...); the target is untouched.
  bool Open(const std::string& target, Mode mode = Mode::kText);

  // In text mode each "\n" becomes kTextLineEnd.
  void Write(std::string_view text);

  // Moves where the next Write goes, from the start of the file (for a header written
  // last), in bytes as written. False when the file is not open or cannot be positioned.
  bool SeekTo(long offset);

  // Flushes and closes the file and puts it in the target's place. False when any write,
  // the close or the replacing failed; the target is then untouched.
  bool Commit();

  // Drops the temporary file; the target is untouched.
  void Discard();

  bool IsOpen() const { return file_ != nullptr; }
  // Line feeds written since Open, in text mode.
  std::uint64_t linesWritten() const { return linesWritten_; }

  // Why Open or Commit failed: the system's reason.
  std::error_code error() const { return error_; }

 private:
  static std::string TemporaryName(const std::string& target, int attempt);
  bool OpenUnnamed(const std::string& folder);  // not on Windows
  bool OpenNamed();
  bool LinkIntoPlace();  // not on Windows
  void WriteBytes(std::string_view bytes);
  void Fail();  // records errno as the reason, unless a reason was recorded already

  std::FILE* file_ = nullptr;
  bool text_ = true;
  std::uint64_t linesWritten_ = 0;
  std::string target_;
  std::string temporary_;  // the named temporary file; empty while the file is unnamed
  std::error_code error_;
};

// "`path`: the system's reason", as failure messages name a file.
std::string DescribeFileError(std::string_view path, std::error_code error);

}  // namespace orvane
