// The parameters only the controller knows: numbered ones above the program's #1-#5000
// (probe results, stored positions and offsets restored from its parameter file, the
// tool, the current position) and the named ones it keeps (#<_x>, #<_metric>, ...). A
// program that reads one cannot be worked out ahead of the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The highest numbered parameter LinuxCNC has; #0 and any above are out of range.
inline constexpr int kLastParameterNumber = 5602;
// #1 to this are the program's own; above it, up to kLastParameterNumber, the controller's.
inline constexpr int kLastProgramParameter = 5000;

// What the controller's numbered parameter `number` (above kLastProgramParameter) holds,
// as the operator reads it: "G55's X offset", "the Z that G38 probed".
std::string ControllerParameterMeaning(int number);

// For a global name LinuxCNC itself defines (upper case, without "#<" and ">": "_X",
// "_INI[...]..."), what it holds; nullopt for any other name.
std::optional<std::string> PredefinedNameMeaning(std::string_view name);

// The predefined names a program's run decides itself, read like the program's own.
bool IsRunValueName(std::string_view name);

}  // namespace orvane
