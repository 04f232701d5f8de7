#include "text/TextLineReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "text/FileSystem.h"

namespace orvane {
namespace {
constexpr std::size_t kReadChunkBytes = 1 << 16;
}

FilePtr OpenFileForReading(const std::string& path, std::error_code* error) {
  auto fail = [error](int code) {
    if (error != nullptr) *error = std::error_code(code, std::generic_category());
    return nullptr;
  };
  FilePtr file(OpenFile(path, "rb"));
  // Windows refuses to open a folder ("Permission denied"), which would send the
  // operator to look at permissions: say what it is, as here.
  if (!file) return fail(IsFolder(path) ? EISDIR : errno);
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  return file;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::error_code& error) {
  const FilePtr file = OpenFileForReading(path, &error);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(file.get())) {
    error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return std::nullopt;
  }
  return bytes;
}

std::optional<TextLineReader> TextLineReader::Open(const std::string& path,
                                                   std::error_code* error) {
  FilePtr file = OpenFileForReading(path, error);
  if (!file) return std::nullopt;
  return TextLineReader(std::move(file));
}

TextLineReader::TextLineReader(FilePtr file) : file_(std::move(file)), buffer_(kReadChunkBytes) {
  struct stat info {};
  if (fstat(fileno(file_.get()), &info) == 0 && info.st_size > 0) {
    totalBytes_ = static_cast<std::uint64_t>(info.st_size);
  }
}

bool TextLineReader::Refill() {
  if (atEnd_) return false;
  chunkStart_ += filled_;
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
  if (cancelled_) return false;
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
  ++linesRead_;
  if (watcher_) watcher_(line);
  // Every line holds a byte at least: read straight through, the bytes come due first.
  ++linesSinceReport_;
  if (progress_ &&
      (chunkStart_ + position_ >= nextReport_ || linesSinceReport_ >= progressEvery_)) {
    ReportProgress();
  }
  return true;
}

void TextLineReader::SetProgressCallback(ProgressCallback callback, std::size_t everyBytes) {
  progress_ = std::move(callback);
  progressEvery_ = everyBytes > 0 ? everyBytes : 1;
  nextReport_ = chunkStart_ + position_ + progressEvery_;
  linesSinceReport_ = 0;
}

ReadProgress TextLineReader::Progress() const {
  return {chunkStart_ + position_, totalBytes_, linesRead_};
}

void TextLineReader::ReportProgress() {
  const ReadProgress now = Progress();
  nextReport_ = now.bytesRead + progressEvery_;
  linesSinceReport_ = 0;
  if (progress_(now)) return;
  // The line just returned is the last one; nothing after it is read.
  cancelled_ = true;
  atEnd_ = true;
  position_ = filled_;
}

bool TextLineReader::Rewind() {
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return false;
  std::clearerr(file_.get());
  position_ = filled_ = 0;
  chunkStart_ = 0;
  linesRead_ = 0;
  nextReport_ = progressEvery_;
  linesSinceReport_ = 0;
  atEnd_ = false;
  lineNumber_ = 0;
  lineEnded_ = true;
  return true;
}

bool TextLineReader::Seek(const Place& place) {
  if (cancelled_) return false;
  if (place.offset >= chunkStart_ && place.offset <= chunkStart_ + filled_) {
    position_ = static_cast<std::size_t>(place.offset - chunkStart_);
  } else {
    if (place.offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_.get(), static_cast<long>(place.offset), SEEK_SET) != 0) {
      return false;
    }
    std::clearerr(file_.get());
    chunkStart_ = place.offset;
    position_ = filled_ = 0;
  }
  atEnd_ = false;
  lineNumber_ = place.lineNumber;
  lineEnded_ = place.lineEnded;
  return true;
}

}  // namespace orvane
