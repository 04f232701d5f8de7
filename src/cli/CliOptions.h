// The command line of orvane-cli:
//   orvane-cli [OPTIONS] COMMAND FILE      COMMAND: scan | map | run
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvane::cli {

enum class Command { kScan, kMap, kRun };

struct CliOptions {
  bool help = false;
  bool version = false;
  std::optional<std::string> dir;  // -C / --dir
  struct Area {
    double xStart, yStart, xEnd, yEnd;
  };
  std::optional<Area> area;
  struct Points {
    int x, y;
  };
  std::optional<Points> points;
  struct Offset {
    double x, y;
  };
  std::optional<Offset> offset;
  std::optional<double> clearance;
  std::optional<double> calibration;
  std::optional<bool> autoRun;
  std::optional<bool> modal;  // read programs as the controller does (--modal)
  bool adopt = false;         // Yes to adopting the G-code extent as the probe area
  bool yes = false;           // Yes to "... Map anyway?" and "... Run anyway?"
  bool save = false;          // write SETTINGS.SAV after the command
  Command command = Command::kScan;
  std::string file;
};

struct ParseResult {
  CliOptions options;
  std::string error;  // a usage error when not empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace orvane::cli
