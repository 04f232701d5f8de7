#include "commands/OutputPath.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "text/OutputFile.h"

namespace orvane {

std::optional<std::string> BuildOutputPath(const JobState& job, std::string_view pathText,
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
  const std::size_t slash = stem.rfind('/');
  if (slash == std::string_view::npos) return invalid("no \"/\" before the last \".\"");
  const std::string_view name = stem.substr(slash + 1);  // may be empty

  const std::string folder =
      job.autoRun != 0 ? JoinPath(job.programDir, kAutoRunDirName) : job.programDir;
  std::string fileName(name);
  fileName += suffix;
  fileName += extension;
  return JoinPath(folder, fileName);
}

bool MakeOutputFolder(const JobState& job, std::string* problem) {
  if (job.autoRun == 0) return true;
  const std::string folder = JoinPath(job.programDir, kAutoRunDirName);
  if (::mkdir(folder.c_str(), 0777) == 0) return true;
  int error = errno;
  if (error == EEXIST) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    error = ENOTDIR;
  }
  if (problem != nullptr) {
    *problem = DescribeFileError(folder, std::error_code(error, std::generic_category()));
  }
  return false;
}

}  // namespace orvane
