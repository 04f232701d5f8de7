// std::filesystem::path made from, and turned back into, the UTF-8 text the program keeps
// its paths in. A path made from a plain std::string reads the bytes in the system's
// narrow encoding, which is not UTF-8 on Windows: a folder named "café" came back as
// "cafÃ©", and a file by that name was not found.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace orvane
