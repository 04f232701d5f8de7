#include "commands/ToolpathFiles.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "commands/OutputPath.h"
#include "preview/SegmentFile.h"
#include "text/FileSystem.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::optional<fs::file_time_type> ModifiedAt(const std::string& path) {
  std::error_code error;
  const fs::path file = PathFromUtf8(path);
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace

bool ModifiedToolpathBelongsTo(const JobSettings& job, const std::string& programPath) {
  if (programPath.empty()) return false;
  const JobFiles files(job);
  const std::optional<std::string> runOutput = BuildOutputPath(files, programPath, kRunSuffix);
  if (!runOutput) return false;
  const auto program = ModifiedAt(programPath);
  const auto output = ModifiedAt(*runOutput);
  const auto toolpath = ModifiedAt(files.modifiedToolpath);
  if (!program || !output || !toolpath) return false;
  const std::chrono::duration<double> apart = *output - *toolpath;
  return *program <= *output && std::abs(apart.count()) <= kSameRunSeconds;
}

}  // namespace orvane
