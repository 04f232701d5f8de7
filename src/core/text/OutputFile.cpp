#include "text/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvane {
namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 20;
constexpr int kTemporaryNameAttempts = 100;

// Creates a new file that did not exist, readable and writable as the user's umask
// allows, like a file the C library's fopen would create.
int CreateExclusive(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& target) {
  Discard();
  // A target that exists but may not be written (a read-only program) is refused, as
  // opening it for writing would be.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return false;
  target_ = target;
  failed_ = false;
  // The temporary file sits in the target's folder, so that the rename stays on one
  // file system and is atomic.
  std::string base = target + ".tmp";
  int descriptor = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
    temporary_ = attempt == 0 ? base : base + std::to_string(attempt);
    descriptor = CreateExclusive(temporary_);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    temporary_.clear();
    return false;
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    ::close(descriptor);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, kWriteBufferBytes);
  return true;
}

void OutputFile::Write(std::string_view text) {
  if (file_ == nullptr || failed_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool OutputFile::Commit() {
  if (file_ == nullptr) return false;
  bool ok = !failed_ && std::fflush(file_) == 0 && std::ferror(file_) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (ok) ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  temporary_.clear();
  return ok;
}

void OutputFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace orvane
