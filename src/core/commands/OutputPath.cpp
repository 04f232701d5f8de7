#include "commands/OutputPath.h"

#include <system_error>

#include "text/FileSystem.h"
#include "text/OutputFile.h"

namespace orvane {

std::optional<std::string> BuildOutputPath(const JobFiles& files, std::string_view pathText,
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

  std::string fileName(name);
  fileName += suffix;
  fileName += extension;
  return JoinPath(files.outputFolder, fileName);
}

bool MakeOutputFolder(const JobFiles& files, std::string* problem) {
  if (!files.outputsInSubfolder) return true;
  const std::error_code error = MakeFolder(files.outputFolder);
  if (!error) return true;
  if (problem != nullptr) *problem = DescribeFileError(files.outputFolder, error);
  return false;
}

}  // namespace orvane
