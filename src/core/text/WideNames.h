// Windows names files in UTF-16; the program keeps every path in UTF-8.
#pragma once

#include <string>

namespace orvane {

std::wstring WideName(const std::string& text);

}  // namespace orvane
