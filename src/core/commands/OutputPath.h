// Where Map and Run write their programs: in the job's output folder (the program folder,
// or its AutoRun sub-folder), named after the input file with "_MAP" or "_RUN" before its
// extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/JobFiles.h"

namespace orvane {

inline constexpr std::string_view kMapSuffix = "_MAP";
inline constexpr std::string_view kRunSuffix = "_RUN";

// The output path for the program that `pathText` names; nullopt when the name is
// invalid (no dot, or no "/" before the last dot), with what is wrong in `problem`.
std::optional<std::string> BuildOutputPath(const JobFiles& files, std::string_view pathText,
                                           std::string_view suffix, std::string* problem = nullptr);

// Creates the AutoRun folder when the outputs go there and it is missing. False, with
// the folder and the system's reason in `problem`, when it cannot be made.
bool MakeOutputFolder(const JobFiles& files, std::string* problem);

}  // namespace orvane
