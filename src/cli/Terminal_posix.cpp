#include <unistd.h>

#include "Terminal.h"

namespace orvane::cli {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

}  // namespace orvane::cli
