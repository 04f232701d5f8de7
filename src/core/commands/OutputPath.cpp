#include "commands/OutputPath.h"

#include <system_error>

#include "text/FileSystem.h"
#include "text/OutputFile.h"

namespace orvane {

std::optional<std::string> BuildOutputPath(const JobSettings& job, std::string_view pathText,
                                           std::string_view suffix, std::string* problem) {
  auto invalid = [&](std::string_view what) -> std::optional<std::string> {
    if (problem != nullptr) *problem = std::string(pathText) + ": " + std::string(what);
    return std::nullopt;
  };
  // The last dot anywhere, even in a folder name: a name without an extension then
  // carries part of its folder as "extension", and its output cannot be created.
  const std::size_t dot = pathText.rfind('.');
  if (dot == std::string_view::npos)
    return invalid("no \".\" in the path, so no extension to keep");
  const std::string_view stem = pathText.substr(0, dot);
  const std::string_view extension = pathText.substr(dot);
  const std::size_t slash = FindLastPathSeparator(stem);
  if (slash == std::string_view::npos) return invalid("no \"/\" before the last \".\"");
  const std::string_view name = stem.substr(slash + 1);  // may be empty

  const std::string folder =
      job.autoRun.get() ? JoinPath(job.programDir, kAutoRunDirName) : job.programDir;
  std::string fileName(name);
  fileName += suffix;
  fileName += extension;
  return JoinPath(folder, fileName);
}

bool MakeOutputFolder(const JobSettings& job, std::string* problem) {
  if (!job.autoRun.get()) return true;
  const std::string folder = JoinPath(job.programDir, kAutoRunDirName);
  const std::error_code error = MakeFolder(folder);
  if (!error) return true;
  if (problem != nullptr) *problem = DescribeFileError(folder, error);
  return false;
}

}  // namespace orvane
