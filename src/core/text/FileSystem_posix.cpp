#include <sys/stat.h>

#include <cerrno>

#include "text/FileSystem.h"

namespace orvane {

const char kPathSeparator = '/';
const std::string_view kTextLineEnd = "\n";

bool IsPathSeparator(char c) { return c == '/'; }

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::size_t FindLastPathSeparator(std::string_view path) { return path.rfind('/'); }

std::string FolderOf(std::string_view path) {
  const std::size_t slash = FindLastPathSeparator(path);
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::error_code MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  int error = errno;
  if (error == EEXIST) {
    if (IsFolder(path)) return {};
    error = ENOTDIR;
  }
  return std::error_code(error, std::generic_category());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace orvane
