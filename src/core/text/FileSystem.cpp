#include "text/FileSystem.h"

namespace orvane {

std::string JoinPath(std::string_view dir, std::string_view name) {
  // No folder (the current one could not be found): the name alone, relative to the
  // current folder, rather than a file at the root of the file system.
  if (dir.empty()) return std::string(name);
  std::string path(dir);
  path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace orvane
