#include "text/LineLog.h"

#include <cerrno>

#include "text/FileSystem.h"

namespace orvane {

LineLog::~LineLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineLog::Open(const std::string& path, Mode mode) {
  if (file_ != nullptr) std::fclose(file_);
  error_.clear();
  // Binary, the line ends written as this system's: text mode would differ in how it
  // treats what the file held already.
  file_ = OpenFile(path, mode == Mode::kFresh ? "wb" : "ab");
  if (file_ == nullptr) error_ = std::error_code(errno, std::generic_category());
  return file_ != nullptr;
}

bool LineLog::WriteLine(std::string_view line) {
  if (file_ == nullptr || error_) return false;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite(kTextLineEnd.data(), 1, kTextLineEnd.size(), file_) != kTextLineEnd.size() ||
      std::fflush(file_) != 0) {
    error_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return false;
  }
  return true;
}

}  // namespace orvane
