/*
 * Gives a test its own scratch folder and reads and writes whole files in it. The constructor
 * claims the folder and the destructor deletes it, so paths built from it hold only while the
 * object lives. Reading goes through ReadRawBytes, on which ReadFileBytes builds its line end
 * conversion.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace orvane::testing {

TempDir::TempDir() {
  // A name nobody holds, made by us (as mkdtemp would, which Windows lacks).
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("orvane-test-" + std::to_string(random()));
    std::error_code error;
    // Returns false both when the name is taken and on an error; either way another random name is
    // tried, up to 100.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder in " + base.string());
}

TempDir::~TempDir() {
  // The error_code overloads keep the destructor from throwing; a folder that cannot be removed
  // just stays behind.
  std::error_code ignored;
  // Restore write access first, for tests that took it away.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadRawBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A file that did not open adds nothing here, which gives the empty string.
  out << in.rdbuf();
  return out.str();
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes = ReadRawBytes(path);
  if (kTextLineEnd == "\n") return bytes;
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, kTextLineEnd.size(), kTextLineEnd) == 0) {
      text += '\n';
      // One less than the line end's length, since the loop's own ++i steps over the last
      // character.
      i += kTextLineEnd.size() - 1;
    } else {
      text += bytes[i];
    }
  }
  return text;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace orvane::testing
