// Shared by the fuzz targets: a scratch folder in memory-backed storage, and a
// CommandUi whose answers come from the input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "job/CommandUi.h"

namespace orvane::fuzz {

// One folder for the whole run, in /dev/shm where there is one; removed when the run
// ends normally, so that its files do not stay in memory.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/orvane-fuzz-XXXXXX" : "/tmp/orvane-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(dir, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return dir;
}

inline std::string ScratchFile(std::string_view name) {
  return ScratchDir() + "/" + std::string(name);
}

inline void WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

class ScriptedUi : public CommandUi {
 public:
  ScriptedUi(bool yes, std::string pathText) : yes_(yes), pathText_(std::move(pathText)) {}
  void ShowMessage(std::string_view text) override { lastMessage = text; }
  bool Ask(Question) override { return yes_; }
  std::string PathText() override { return pathText_; }
  void UpdateControls() override {}

  std::string lastMessage;

 private:
  bool yes_;
  std::string pathText_;
};

}  // namespace orvane::fuzz
