#include "text/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "text/FileSystem.h"

namespace orvane {
namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 20;
constexpr int kTemporaryNameAttempts = 100;
// An unnamed file is linked into place through its entry here, which needs no privilege.
constexpr const char* kOwnDescriptors = "/proc/self/fd/";

}  // namespace

bool OutputFile::Open(const std::string& target, Mode mode) {
  Discard();
  error_.clear();
  linesWritten_ = 0;
  text_ = mode == Mode::kText;
  // A target that exists but may not be written (a read-only program) is refused, as
  // opening it for writing would be.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    Fail();
    return false;
  }
  target_ = target;
  // In the target's folder, so that the file is put in place on one file system.
  if (!OpenUnnamed(FolderOf(target)) && !OpenNamed()) return false;
  std::setvbuf(file_, nullptr, _IOFBF, kWriteBufferBytes);
  return true;
}

bool OutputFile::OpenUnnamed(const std::string& folder) {
  if (::access(kOwnDescriptors, X_OK) != 0) return false;
  // Readable and writable as the user's umask allows, like a file fopen would create.
  const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    ::close(descriptor);
    return false;
  }
  return true;
}

bool OutputFile::OpenNamed() {
  int descriptor = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
    temporary_ = TemporaryName(target_, attempt);
    descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    Fail();
    temporary_.clear();
    return false;
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    Fail();
    ::close(descriptor);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  return true;
}

bool OutputFile::LinkIntoPlace() {
  const std::string descriptor = kOwnDescriptors + std::to_string(::fileno(file_));
  // A new target is linked straight to its name; an existing one is replaced by a rename,
  // which is atomic, from a name of our own beside it.
  if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  if (errno != EEXIST) {
    Fail();
    return false;
  }
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary_ = TemporaryName(target_, attempt);
    if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  Fail();
  temporary_.clear();
  return false;
}

bool OutputFile::Commit() {
  if (file_ == nullptr) {
    if (!error_) error_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) Fail();
  const bool unnamed = temporary_.empty();
  bool ok = !error_;
  bool linkedToTarget = false;
  if (ok && unnamed) {
    ok = LinkIntoPlace();
    linkedToTarget = ok && temporary_.empty();
  }
  if (std::fclose(file_) != 0) {
    Fail();
    ok = false;
  }
  file_ = nullptr;
  if (ok && !linkedToTarget && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail();
    ok = false;
  }
  if (!ok) {
    // A close that failed after the link leaves a target that may lack its last bytes.
    if (linkedToTarget) ::unlink(target_.c_str());
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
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
