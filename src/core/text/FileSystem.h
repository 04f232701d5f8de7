// What differs between Windows and the other systems in naming and making files: the
// separators in a path, what makes a path absolute, making a folder, opening a file by a
// UTF-8 name, and the line end of text files. FileSystem_posix.cpp or
// FileSystem_windows.cpp implements it, as CMake chooses; FileSystem.cpp what both share.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace orvane {

// What this system puts between a folder and a name: '\' on Windows, '/' elsewhere.
extern const char kPathSeparator;
// What ends a line of a text file on this system: CR LF on Windows (as text mode
// writes), LF elsewhere.
extern const std::string_view kTextLineEnd;

// '/' everywhere; '\' too on Windows.
bool IsPathSeparator(char c);
// "/x"; on Windows also "C:\x", "C:/x" and "\\server\share".
bool IsAbsolutePath(std::string_view path);
// Where the last separator is, npos when there is none.
std::size_t FindLastPathSeparator(std::string_view path);
// The folder part of `path`: "." for a bare name, the root for a file at the root.
std::string FolderOf(std::string_view path);
// `dir` + the separator + `name`; `name` alone when `dir` is empty.
std::string JoinPath(std::string_view dir, std::string_view name);

// True when `path` names a folder.
bool IsFolder(const std::string& path);

// Makes the folder `path`; no error when it is a folder already, "not a directory" when
// something else has the name.
std::error_code MakeFolder(const std::string& path);

// std::fopen, with `path` in UTF-8 on every system.
std::FILE* OpenFile(const std::string& path, const char* mode);

}  // namespace orvane
