#include "probe/OutputPath.h"

namespace orvane {

std::optional<std::string> BuildOutputPath(const JobState& job, std::string_view pathText,
                                           std::string_view suffix) {
  // The last dot anywhere, even in a folder name: a name without an extension then
  // carries part of its folder as "extension", and its output cannot be created.
  const std::size_t dot = pathText.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view stem = pathText.substr(0, dot);
  const std::string_view extension = pathText.substr(dot);
  const std::size_t slash = stem.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view name = stem.substr(slash + 1);  // may be empty

  const std::string folder =
      job.autoRun != 0 ? JoinPath(job.programDir, kAutoRunDirName) : job.programDir;
  std::string fileName(name);
  fileName += suffix;
  fileName += extension;
  return JoinPath(folder, fileName);
}

}  // namespace orvane
