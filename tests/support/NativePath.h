// A path written with '/' as this system writes it ('\' on Windows), so that one table
// of paths checks how the program joins and splits them on every system.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "text/FileSystem.h"

namespace orvane::testing {

inline std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '/', kPathSeparator);
  return native;
}

}  // namespace orvane::testing
