// Whether a standard stream is an operator's terminal: the command line asks its
// questions and shows progress only there. Terminal_posix.cpp or Terminal_windows.cpp
// answers, as CMake chooses.
#pragma once

#include <cstdio>

namespace orvane::cli {

bool IsTerminal(std::FILE* stream);

}  // namespace orvane::cli
