// The command line of orvane-cli:
//   orvane-cli [OPTIONS] COMMAND FILE      COMMAND: scan | map | run
//   orvane-cli [OPTIONS] probes LOG        grbl's console log into scan.csv
//   orvane-cli [OPTIONS] --reprobe map|probes FILE   suspect points probed again
//   orvane-cli [OPTIONS] surface [FILE]    the probed surface's figures (and picture)
//   orvane-cli [OPTIONS] probe --port DEV FILE   the grid probed with grbl, into scan.csv
//   orvane-cli ports                       the serial ports
//   orvane-cli [OPTIONS] maps import FILE  another tool's height map into scan.csv
//   orvane-cli [OPTIONS] maps export FORMAT FILE   the probe map as another tool's file
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "job/SettingValues.h"
#include "maps/MapFormat.h"

namespace orvane::cli {

enum class Command {
  kScan,
  kMap,
  kRun,
  kProbes,
  kSurface,
  kProbe,
  kPorts,
  kMapsImport,
  kMapsExport
};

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
  std::optional<ProbeController> controller;
  std::optional<double> probeDepth;
  std::optional<double> probeFeed;
  std::optional<double> seekFeed;   // the fast seek before each slow touch
  std::optional<double> latch;      // how far the probe backs off from the seek
  std::optional<bool> singleTouch;  // --single-touch | --double-touch
  std::optional<double> rapidRate;  // for the estimate of the machine time
  std::optional<LengthUnits> probeUnits;
  std::optional<bool> machineRetract;  // --retract machine | work
  struct WorkOffset {
    double x, y, z;
  };
  std::optional<WorkOffset> workOffset;  // for probes: instead of the log's "[G54:...]"
  std::optional<SplitRule> splitRule;    // --split
  // maps import: the map's format (--format); maps export: the format to write.
  std::optional<MapFormat> mapFormat;
  struct Place {
    double x, y;
  };
  std::optional<Place> zeroAt;  // run: where a new tool's Z zero was set (--zero-at)
  bool adopt = false;           // Yes to adopting the G-code extent as the probe area
  bool yes = false;             // Yes to "... Map anyway?" and "... Run anyway?"
  bool acceptScan = false;      // Yes to Run's doubts about scan.csv
  bool reprobe = false;         // map, probes: the suspect points probed again
  // Write SETTINGS.SAV after the command (--save) or not (--no-save); unset, map saves
  // after it succeeded and the other commands do not (SavesSettings).
  std::optional<bool> save;
  bool quiet = false;              // no progress on the terminal
  std::optional<bool> modal;       // read programs as the controller does (--modal)
  std::optional<std::string> svg;  // surface: where to write the picture (--svg)
  // probe: the port grbl is on, its rate, and the steps that make the work zero known.
  std::optional<std::string> port;
  std::optional<int> baud;
  bool resume = false;          // go on from a stopped run's points
  bool unlock = false;          // $X first, when grbl is in Alarm
  bool home = false;            // $H
  bool setZero = false;         // X, Y (and Z without --touch-off) zero where the tool stands
  bool touchOff = false;        // Z zero by probing down from where the tool stands
  std::optional<double> plate;  // the thickness of the plate touched off on
  Command command = Command::kScan;
  // The G-code program, or the console log for probes, or the map file for maps import
  // and export; surface: empty when not given; ports: empty.
  std::string file;
};

struct ParseResult {
  CliOptions options;
  std::string error;  // a usage error when not empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// Whether the command's job goes into SETTINGS.SAV: as --save or --no-save says, else
// only after a map, a probe or a maps import that succeeded, so that the run that follows
// reads the same grid.
bool SavesSettings(const CliOptions& options, bool succeeded);

std::string UsageText();

}  // namespace orvane::cli
