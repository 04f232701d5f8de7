// A text file written a line at a time, each line flushed as it is written, for what
// must survive the process being stopped part-way: a live run's console and the points
// it measured. Unlike OutputFile it is written in place; a line is whole or missing
// only at the very end. This system's line ends (kTextLineEnd).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace orvane {

class LineLog {
 public:
  LineLog() = default;
  ~LineLog();
  LineLog(const LineLog&) = delete;
  LineLog& operator=(const LineLog&) = delete;

  enum class Mode {
    kFresh,   // an existing file is emptied
    kAppend,  // lines go after what the file holds
  };
  // False, with error(), when the file cannot be opened.
  bool Open(const std::string& path, Mode mode);

  // `line` and a line end. False, with error(), once a write failed (the later ones are
  // not tried).
  bool WriteLine(std::string_view line);

  bool IsOpen() const { return file_ != nullptr; }
  std::error_code error() const { return error_; }

 private:
  std::FILE* file_ = nullptr;
  std::error_code error_;
};

}  // namespace orvane
