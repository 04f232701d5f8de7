// orvane-cli probe and ports: the job's grid probed with grbl over a serial port, with
// the progress on the terminal and Ctrl-C, SIGTERM and SIGHUP stopping grbl safely; the
// serial ports listed.
#pragma once

#include <functional>
#include <string>

#include "CliApp.h"
#include "CliOptions.h"
#include "commands/BrowseCommand.h"
#include "commands/CommandUi.h"
#include "job/JobSettings.h"

namespace orvane::cli {

// Where the probe's progress line goes: `show` rewrites it, `clear` wipes it before
// anything else is written.
struct ProgressLine {
  std::function<void(const std::string&)> show;
  std::function<void()> clear;
};

// Probes the grid of `job` for the program at `path`, whose scan found `extent`; true
// when scan.csv was written.
bool ProbeWithGrbl(const CliOptions& options, const JobSettings& job, const ProgramExtent& extent,
                   const std::string& path, CommandUi& ui, const ProgressLine& progress,
                   const CliStreams& streams);

// The serial ports, one a line: the name, and what the system says of it.
bool ListPorts(const CliStreams& streams);

}  // namespace orvane::cli
