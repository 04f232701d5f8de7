#include "text/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "text/FileSystem.h"

namespace orvane {

std::string DescribeFileError(std::string_view path, std::error_code error) {
  std::string text(path);
  text += ": ";
  text += error.message();
  return text;
}

std::string OutputFile::TemporaryName(const std::string& target, int attempt) {
  std::string name = target + ".tmp";
  if (attempt > 0) name += std::to_string(attempt);
  return name;
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Fail() {
  if (!error_) error_ = std::error_code(errno, std::generic_category());
}

void OutputFile::Write(std::string_view text) {
  if (file_ == nullptr || error_) return;
  if (!text_) {
    WriteBytes(text);  // binary: no lines to count or line ends to change
    return;
  }
  linesWritten_ += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  if (kTextLineEnd == "\n") {
    WriteBytes(text);
    return;
  }
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', start)) {
    WriteBytes(text.substr(start, end - start));
    WriteBytes(kTextLineEnd);
    start = end + 1;
  }
  WriteBytes(text.substr(start));
}

void OutputFile::WriteBytes(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
}

bool OutputFile::SeekTo(long offset) {
  if (file_ == nullptr || error_) return false;
  if (std::fseek(file_, offset, SEEK_SET) == 0) return true;
  Fail();
  return false;
}

}  // namespace orvane
