// Reads a text file one line at a time, as the programs that wrote our file formats
// read them: lines of at most 255 characters (a longer text line arrives as several
// lines) and a CR LF pair read as a single LF, so that files written on Windows read
// the same as files written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvane {

// How far a reader has come through its file.
struct ReadProgress {
  std::uint64_t bytesRead = 0;   // of the file, up to the end of the last line returned
  std::uint64_t totalBytes = 0;  // size of the file when it was opened
  std::uint64_t linesRead = 0;   // lines returned so far
};

// Told of the progress now and then; returns false to stop the reading.
using ProgressCallback = std::function<bool(const ReadProgress&)>;

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for binary reading; fails (null) for a directory as for a missing file,
// with the system's reason in `error` when given.
FilePtr OpenFileForReading(const std::string& path, std::error_code* error = nullptr);

// Every byte of the file at `path`; nullopt, with the system's reason in `error`, when it
// cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::error_code& error);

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

  // Where the next line read starts, to come back to it: a program's loop goes back to
  // its first line, a call to its subroutine, without the lines being kept.
  struct Place {
    std::uint64_t offset = 0;      // of the line's first byte in the file
    std::uint64_t lineNumber = 0;  // LineNumber() before the line is read
    bool lineEnded = true;         // the line starts a text line, not the rest of a cut one
  };
  Place Tell() const { return {chunkStart_ + position_, lineNumber_, lineEnded_}; }
  // Makes the line at `place` (one that Tell gave) the next one read; false when the file
  // cannot be read from there, or the reading was cancelled.
  bool Seek(const Place& place);

  // Calls `callback` after a line whenever at least `everyBytes` more of the file were
  // read since the last call, or as many lines (a loop that goes round in a few lines reads
  // little of the file, and must still be cancellable). When it returns false the reader
  // stops: every later read finds the end of the input, and Cancelled() turns true.
  void SetProgressCallback(ProgressCallback callback, std::size_t everyBytes = kProgressBytes);
  bool Cancelled() const { return cancelled_; }
  ReadProgress Progress() const;

  // Shows every line read to `watcher` as well, as it is returned: for a summary that
  // needs words the reading itself has no use for.
  void SetLineWatcher(std::function<void(std::string_view)> watcher) {
    watcher_ = std::move(watcher);
  }

  // A progress report every kilobyte: often enough that a window stays responsive even
  // where one input line becomes hundreds of output lines, rarely enough to cost nothing.
  static constexpr std::size_t kProgressBytes = 1024;

 private:
  explicit TextLineReader(FilePtr file);
  // Next byte of the file, or -1 at its end (which sets atEnd_).
  int NextByte();
  bool Refill();
  void ReportProgress();

  FilePtr file_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;

  std::uint64_t totalBytes_ = 0;
  std::uint64_t chunkStart_ = 0;  // file offset of buffer_[0]
  std::uint64_t linesRead_ = 0;
  ProgressCallback progress_;
  std::function<void(std::string_view)> watcher_;
  std::uint64_t progressEvery_ = kProgressBytes;
  std::uint64_t nextReport_ = 0;
  std::uint64_t linesSinceReport_ = 0;
  bool cancelled_ = false;
  std::uint64_t lineNumber_ = 0;
  bool lineEnded_ = true;  // the last read ended its text line
};

}  // namespace orvane
