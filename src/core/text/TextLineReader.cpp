#include "text/TextLineReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace orvane {
namespace {
constexpr std::size_t kReadChunkBytes = 1 << 16;
}

FilePtr OpenFileForReading(const std::string& path, std::error_code* error) {
  auto fail = [error](int code) {
    if (error != nullptr) *error = std::error_code(code, std::generic_category());
    return nullptr;
  };
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return fail(errno);
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  return file;
}

std::optional<TextLineReader> TextLineReader::Open(const std::string& path,
                                                   std::error_code* error) {
  FilePtr file = OpenFileForReading(path, error);
  if (!file) return std::nullopt;
  return TextLineReader(std::move(file));
}

TextLineReader::TextLineReader(FilePtr file) : file_(std::move(file)), buffer_(kReadChunkBytes) {}

bool TextLineReader::Refill() {
  if (atEnd_) return false;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  position_ = 0;
  if (filled_ == 0) {
    atEnd_ = true;
    return false;
  }
  return true;
}

int TextLineReader::NextByte() {
  if (position_ == filled_ && !Refill()) return -1;
  return static_cast<unsigned char>(buffer_[position_++]);
}

bool TextLineReader::ReadLine(std::string& line) {
  line.clear();
  while (line.size() < kMaxLineChars) {
    int c = NextByte();
    if (c < 0) break;
    if (c == '\r') {
      // A CR LF pair reads as LF; a CR on its own stays.
      if (position_ == filled_) Refill();
      if (position_ < filled_ && buffer_[position_] == '\n') {
        ++position_;
        c = '\n';
      }
    }
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (line.empty()) return false;
  if (lineEnded_) ++lineNumber_;
  lineEnded_ = line.back() == '\n';
  std::size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  return true;
}

bool TextLineReader::Rewind() {
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
  std::clearerr(file_.get());
  position_ = filled_ = 0;
  atEnd_ = false;
  lineNumber_ = 0;
  lineEnded_ = true;
  return true;
}

}  // namespace orvane
