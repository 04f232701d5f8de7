#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "text/FileSystem.h"
#include "text/OutputFile.h"
#include "text/WideNames.h"

namespace orvane {
namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 20;
constexpr int kTemporaryNameAttempts = 100;

std::error_code LastSystemError() {
  return std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

}  // namespace

bool OutputFile::Open(const std::string& target, Mode mode) {
  Discard();
  error_.clear();
  linesWritten_ = 0;
  text_ = mode == Mode::kText;
  // A read-only target is refused, as opening it for writing would be; MoveFileExW
  // would replace it.
  const DWORD attributes = ::GetFileAttributesW(WideName(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    error_ = std::make_error_code(std::errc::permission_denied);
    return false;
  }
  target_ = target;
  // Beside the target, so that it is put in place on one volume.
  if (!OpenNamed()) return false;
  std::setvbuf(file_, nullptr, _IOFBF, kWriteBufferBytes);
  return true;
}

bool OutputFile::OpenNamed() {
  int descriptor = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
    temporary_ = TemporaryName(target_, attempt);
    // Binary: Write makes the line ends itself, and SeekTo counts bytes as written.
    descriptor =
        ::_wopen(WideName(temporary_).c_str(),
                 _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    Fail();
    temporary_.clear();
    return false;
  }
  file_ = ::_fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    Fail();
    ::_close(descriptor);
    ::_wunlink(WideName(temporary_).c_str());
    temporary_.clear();
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  if (file_ == nullptr) {
    if (!error_) error_ = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) Fail();
  bool ok = !error_;
  if (std::fclose(file_) != 0) {
    Fail();
    ok = false;
  }
  file_ = nullptr;
  const std::wstring temporary = WideName(temporary_);
  if (ok && !::MoveFileExW(temporary.c_str(), WideName(target_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // A folder in the target's place is "Access denied" here; say what it is, as the
    // other systems do.
    if (!error_) {
      error_ =
          IsFolder(target_) ? std::make_error_code(std::errc::is_a_directory) : LastSystemError();
    }
    ok = false;
  }
  if (!ok) ::_wunlink(temporary.c_str());
  temporary_.clear();
  return ok;
}

void OutputFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::_wunlink(WideName(temporary_).c_str());
    temporary_.clear();
  }
}

}  // namespace orvane
