#include <windows.h>

#include <cerrno>
#include <cwchar>

#include "text/FileSystem.h"
#include "text/WideNames.h"

namespace orvane {

const char kPathSeparator = '\\';
const std::string_view kTextLineEnd = "\r\n";

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAbsolutePath(std::string_view path) {
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) return true;
  const bool letter = path.size() >= 3 &&
                      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' && IsPathSeparator(path[2]);
}

std::size_t FindLastPathSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string FolderOf(std::string_view path) {
  const std::size_t slash = FindLastPathSeparator(path);
  if (slash == std::string_view::npos) {
    // "C:name" is the name in drive C's current folder.
    if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
    return ".";
  }
  // The root keeps its separator: "\", "C:\".
  if (slash == 0 || (slash == 2 && path[1] == ':')) return std::string(path.substr(0, slash + 1));
  return std::string(path.substr(0, slash));
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideName(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::error_code MakeFolder(const std::string& path) {
  const std::wstring name = WideName(path);
  if (::CreateDirectoryW(name.c_str(), nullptr)) return {};
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS) {
    if (IsFolder(path)) return {};
    return std::make_error_code(std::errc::not_a_directory);
  }
  return std::error_code(static_cast<int>(error), std::system_category());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return ::_wfopen(WideName(path).c_str(), WideName(mode).c_str());
}

}  // namespace orvane
