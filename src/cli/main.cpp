#include <cstdio>
#include <string>
#include <vector>

#include "CliApp.h"
#include "Terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  orvane::cli::CliStreams streams;
  streams.interactive = orvane::cli::IsTerminal(stdin);
  streams.progress = orvane::cli::IsTerminal(stderr);
  return orvane::cli::RunCli(args, streams);
}
