// Reads a text file one line at a time, as the programs that wrote our file formats
// read them: lines of at most 255 characters (a longer text line arrives as several
// lines) and a CR LF pair read as a single LF, so that files written on Windows read
// the same as files written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace orvane {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for binary reading; fails (null) for a directory as for a missing file,
// with the system's reason in `error` when given.
FilePtr OpenFileForReading(const std::string& path, std::error_code* error = nullptr);

class TextLineReader {
 public:
  // Characters in one line read, line feed included.
  static constexpr std::size_t kMaxLineChars = 255;

  // Fails when the file cannot be opened for reading or is a directory, with the
  // system's reason in `error` when given.
  static std::optional<TextLineReader> Open(const std::string& path,
                                            std::error_code* error = nullptr);

  // Reads the next line into `line`: up to and including a line feed, or
  // kMaxLineChars characters, whichever comes first. A NUL byte ends the line's text
  // (the rest of that read is dropped). Returns false, with `line` empty, when nothing
  // could be read.
  bool ReadLine(std::string& line);

  // True once a read has run into the end of the file, like the C library's feof: a
  // last line without a line feed sets it, a last line ending in a line feed does not.
  bool AtEnd() const { return atEnd_; }

  // The number, from 1, of the text line that the last line read belongs to, as an
  // editor counts lines: the pieces of a line longer than kMaxLineChars share one number.
  std::uint64_t LineNumber() const { return lineNumber_; }

  // Starts again from the beginning of the file.
  bool Rewind();

 private:
  explicit TextLineReader(FilePtr file);
  // Next byte of the file, or -1 at its end (which sets atEnd_).
  int NextByte();
  bool Refill();

  FilePtr file_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
  std::uint64_t lineNumber_ = 0;
  bool lineEnded_ = true;  // the last read ended its text line
};

}  // namespace orvane
