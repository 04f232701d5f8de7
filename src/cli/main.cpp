#include <unistd.h>

#include <string>
#include <vector>

#include "CliApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orvane::cli::CliStreams streams;
  streams.interactive = isatty(fileno(stdin)) != 0;
  streams.progress = isatty(fileno(stderr)) != 0;
  return orvane::cli::RunCli(args, streams);
}
