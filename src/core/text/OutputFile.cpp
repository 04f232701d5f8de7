#include "text/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  temporary.clear();
  // A target that exists but may not be written (a read-only program) is refused, as
  // opening it for writing would be.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return nullptr;
  // The temporary file sits in the target's folder, so that the rename stays on one
  // file system and is atomic.
  const std::string base = target + ".tmp";
  int descriptor = -1;
  std::string name;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
    name = attempt == 0 ? base : base + std::to_string(attempt);
    descriptor = CreateExclusive(name);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    ::close(descriptor);
    ::unlink(name.c_str());
    return nullptr;
  }
  std::setvbuf(file, nullptr, _IOFBF, kWriteBufferBytes);
  temporary = name;
  return file;
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& target) {
  Discard();
  target_ = target;
  failed_ = false;
  linesWritten_ = 0;
  file_ = CreateTemporaryBeside(target, temporary_);
  return file_ != nullptr;
}

void OutputFile::Write(std::string_view text) {
  if (file_ == nullptr || failed_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
  linesWritten_ += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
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
