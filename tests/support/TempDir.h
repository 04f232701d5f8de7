// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <string>
#include <string_view>

#include "text/FileSystem.h"

namespace orvane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const {
    return path_ + kPathSeparator + std::string(name);
  }

 private:
  std::string path_;
};

// A file's bytes, "" when missing. The tests state text with LF line ends: on Windows,
// where text files end their lines with CR LF, each CR LF reads as LF (ReadRawBytes
// and scripts/compare-windows-outputs.sh see the CR).
std::string ReadFileBytes(const std::string& path);
std::string ReadRawBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

}  // namespace orvane::testing
