#include <io.h>
#include <windows.h>

#include <cstdint>

#include "Terminal.h"

namespace orvane::cli {

// _isatty is true for every character device, the NUL device among them, so input from
// NUL would be asked questions nobody can answer. Only a console has a console mode.
bool IsTerminal(std::FILE* stream) {
  const std::intptr_t handle = ::_get_osfhandle(::_fileno(stream));
  if (handle == -1) return false;
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

}  // namespace orvane::cli
