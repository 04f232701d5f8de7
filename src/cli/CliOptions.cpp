#include "CliOptions.h"

#include <array>
#include <cmath>
#include <string_view>

#include "job/JobSettings.h"
#include "link/SerialPort.h"
#include "probing/ProbeController.h"
#include "text/Number.h"

namespace orvane::cli {
namespace {

std::optional<int> ParsePointCount(double value) {
  if (!(value >= kMinGridPoints && value <= kMaxGridPoints)) return std::nullopt;
  const int count = static_cast<int>(value);
  if (count != value) return std::nullopt;
  return count;
}

// Stores a list of `Count` numbers with `store`; false when the text is not such a list.
template <std::size_t Count, typename Store>
bool ReadNumbers(std::string_view text, Store store) {
  const std::optional<std::vector<double>> values = ParseNumberList(text, Count);
  if (values) store(*values);
  return values.has_value();
}

// Reads one number into the option `Field`.
template <std::optional<double> CliOptions::*Field>
bool ReadOneNumber(CliOptions& o, std::string_view text) {
  return ReadNumbers<1>(text, [&o](const std::vector<double>& v) { o.*Field = v[0]; });
}

// One row of the usage text and the spellings it stands for. An option either takes no
// value (`flag` sets it, seeing which spelling was given) or one (`read` reads it,
// false when the value is not acceptable).
struct OptionRow {
  std::string_view usage;  // the names as the usage text lists them
  std::string_view help;   // its lines, each after the first indented under the first
  std::array<std::string_view, 2> spellings;
  void (*flag)(CliOptions&, std::string_view spelling) = nullptr;
  bool (*read)(CliOptions&, std::string_view value) = nullptr;
};

constexpr std::size_t kUsageColumn = 26;   // where the help starts, after two spaces
constexpr std::size_t kFormatColumn = 16;  // where a map format's title starts

const std::array<OptionRow, 38> kOptionRows = {{
    {"-C DIR, --dir DIR",
     "program directory (default: the current directory);\n"
     "SETTINGS.SAV, scan.csv, the DRAW*.TMP files and AutoRun/\n"
     "live here",
     {"-C", "--dir"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text.empty()) return false;
       o.dir = std::string(text);
       return true;
     }},
    {"--area XS,YS,XE,YE",
     "probe area",
     {"--area"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       return ReadNumbers<4>(text, [&o](const std::vector<double>& v) {
         o.area = CliOptions::Area{v[0], v[1], v[2], v[3]};
       });
     }},
    {"--points NX,NY",
     "probe points along X and Y (each 2 to 200)",
     {"--points"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       auto values = ParseNumberList(text, 2);
       if (!values) return false;
       auto x = ParsePointCount((*values)[0]);
       auto y = ParsePointCount((*values)[1]);
       if (!x || !y) return false;
       o.points = CliOptions::Points{*x, *y};
       return true;
     }},
    {"--offset XO,YO",
     "probe offset from the spindle",
     {"--offset"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       return ReadNumbers<2>(text, [&o](const std::vector<double>& v) {
         o.offset = CliOptions::Offset{v[0], v[1]};
       });
     }},
    {"--clearance C",
     "probe clearance",
     {"--clearance"},
     nullptr,
     ReadOneNumber<&CliOptions::clearance>},
    {"--calibration K",
     "probe calibration",
     {"--calibration"},
     nullptr,
     ReadOneNumber<&CliOptions::calibration>},
    {"--autorun | --no-autorun",
     "write outputs into DIR/AutoRun (or into DIR)",
     {"--autorun", "--no-autorun"},
     [](CliOptions& o, std::string_view spelling) { o.autoRun = spelling == "--autorun"; }},
    {"--controller NAME",
     "probing program for: cycle (L83, the default), linuxcnc\n"
     "or grbl (both G38.2; set the calibration to 0 when Z\n"
     "zero was set on the work with the same probe)",
     {"--controller"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       std::optional<ProbeController> controller = ControllerFromName(text);
       if (controller) o.controller = *controller;
       return controller.has_value();
     }},
    {"--probe-depth D",
     "G38.2: how far below the approach height a probe may go",
     {"--probe-depth"},
     nullptr,
     ReadOneNumber<&CliOptions::probeDepth>},
    {"--probe-feed F",
     "G38.2: the slow touch's feed per minute, the one\n"
     "recorded",
     {"--probe-feed"},
     nullptr,
     ReadOneNumber<&CliOptions::probeFeed>},
    {"--seek-feed S",
     "G38.2: the fast seek's feed per minute before each slow\n"
     "touch (default 60 mm/min, 2 in/min; at most what keeps\n"
     "its overtravel within 0.05 mm at 10 mm/s^2)",
     {"--seek-feed"},
     nullptr,
     ReadOneNumber<&CliOptions::seekFeed>},
    {"--latch L",
     "G38.2: how far the probe backs off from the seek for the\n"
     "slow touch (default 0.2 mm, 0.008 in)",
     {"--latch"},
     nullptr,
     ReadOneNumber<&CliOptions::latch>},
    {"--single-touch",
     "G38.2: one slow touch from the approach height at each\n"
     "point; --double-touch (the default): a fast seek, the\n"
     "latch back up, then the slow touch",
     {"--single-touch", "--double-touch"},
     [](CliOptions& o, std::string_view spelling) {
       o.singleTouch = spelling == "--single-touch";
     }},
    {"--rapid-rate R",
     "G38.2: the rapid rate per minute that the probing\n"
     "program's machine time is told with (default 1000\n"
     "mm/min, 40 in/min)",
     {"--rapid-rate"},
     nullptr,
     ReadOneNumber<&CliOptions::rapidRate>},
    {"--units mm|inch",
     "G38.2: units for a program that states no G20/G21\n"
     "(probes: the probing program's units; maps import: the\n"
     "map's, for a file that states none)",
     {"--units"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text != "mm" && text != "inch") return false;
       o.probeUnits = text == "inch" ? ProbeUnits::kInches : ProbeUnits::kMillimetres;
       return true;
     }},
    {"--retract work|machine",
     "G38.2: rise at the start and end to the approach height\n"
     "in work coordinates (work, the default), or to machine\n"
     "Z0 with G53 (machine: only on a homed machine)",
     {"--retract"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text != "work" && text != "machine") return false;
       o.machineRetract = text == "machine";
       return true;
     }},
    {"--work-offset X,Y,Z",
     "probes: the work offset (as $# reports G54) when the\n"
     "log holds no [G54:...] line",
     {"--work-offset"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       return ReadNumbers<3>(text, [&o](const std::vector<double>& v) {
         o.workOffset = CliOptions::WorkOffset{v[0], v[1], v[2]};
       });
     }},
    {"--split surface|fixed",
     "cut feed moves only where the probed surface changes\n"
     "plane (surface, the default: exact, and far fewer\n"
     "lines unless the probe grid is finer than the pieces),\n"
     "or into pieces of about 0.015 (fixed)",
     {"--split"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text != "fixed" && text != "surface") return false;
       o.splitRule = text == "surface" ? SplitRule::kSurface : SplitRule::kFixed;
       return true;
     }},
    {"--zero-at X,Y",
     "run: Z zero was set again at X,Y (a new tool touched the\n"
     "work there, in the program's units): the probe map is\n"
     "shifted for this run so that its height there is 0",
     {"--zero-at"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       return ReadNumbers<2>(text, [&o](const std::vector<double>& v) {
         o.zeroAt = CliOptions::Place{v[0], v[1]};
       });
     }},
    {"--format NAME",
     "maps import: read FILE as this format, not as its\n"
     "content shows (a FORMAT above)",
     {"--format"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       o.mapFormat = MapFormatNamed(text);
       return o.mapFormat.has_value();
     }},
    {"--modal | --no-modal",
     "read the program as the controller does (the default:\n"
     "modal motion, R arcs, G91, planes, drilling cycles) or\n"
     "strictly (only G0-G3 lines, refusing a program it would\n"
     "misread)",
     {"--modal", "--no-modal"},
     [](CliOptions& o, std::string_view spelling) { o.modal = spelling == "--modal"; }},
    {"--svg FILE",
     "surface: also write the surface as an SVG picture to FILE,\n"
     "suspect points ringed, the program's outline drawn",
     {"--svg"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text.empty()) return false;
       o.svg = std::string(text);
       return true;
     }},
    {"--port DEV",
     "probe: the serial port grbl is on (/dev/ttyUSB0,\n"
     "/dev/ttyACM0, a pseudo-terminal; COM3 on Windows)",
     {"--port"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       if (text.empty()) return false;
       o.port = std::string(text);
       return true;
     }},
    {"--baud RATE",
     "probe: the port's rate (default 115200, grbl's)",
     {"--baud"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       const std::optional<double> value = ParseWholeNumber(text);
       if (!value || !IsSupportedBaud(static_cast<int>(*value)) ||
           static_cast<int>(*value) != *value) {
         return false;
       }
       o.baud = static_cast<int>(*value);
       return true;
     }},
    {"--resume",
     "probe: go on from the points a stopped run kept in\n"
     "probe-points.csv, probing the last of them again first",
     {"--resume"},
     [](CliOptions& o, std::string_view) { o.resume = true; }},
    {"--unlock",
     "probe: unlock grbl ($X) first when it is in Alarm (only\n"
     "once the cause is cleared)",
     {"--unlock"},
     [](CliOptions& o, std::string_view) { o.unlock = true; }},
    {"--home",
     "probe: home the machine ($H; homing on, $22=1) before\n"
     "probing",
     {"--home"},
     [](CliOptions& o, std::string_view) { o.home = true; }},
    {"--set-zero",
     "probe: set the work zero where the tool stands: X and Y,\n"
     "and Z unless --touch-off sets it",
     {"--set-zero"},
     [](CliOptions& o, std::string_view) { o.setZero = true; }},
    {"--touch-off",
     "probe: set Z zero by probing down from where the tool\n"
     "stands (by Probe Depth, at Probe Feed)",
     {"--touch-off"},
     [](CliOptions& o, std::string_view) { o.touchOff = true; }},
    {"--plate T",
     "probe: with --touch-off, the thickness of the plate on\n"
     "the work that the probe touches",
     {"--plate"},
     nullptr,
     [](CliOptions& o, std::string_view text) {
       const std::optional<double> value = ParseWholeNumber(text);
       if (!value || !(*value >= 0) || !std::isfinite(*value)) return false;
       o.plate = *value;
       return true;
     }},
    {"--adopt",
     "answer Yes to \"Use Min/Max values for probe Start/End positions?\"",
     {"--adopt"},
     [](CliOptions& o, std::string_view) { o.adopt = true; }},
    {"--yes",
     "answer Yes to \"... Map anyway?\" and \"... Run anyway?\"\n"
     "(a cut beyond the probe area; map: a program that starts\n"
     "cutting above the probe's approach height)",
     {"--yes"},
     [](CliOptions& o, std::string_view) { o.yes = true; }},
    {"--accept-scan",
     "run with probe results that Run's checks of scan.csv\n"
     "doubt (a calibration that does not fit them, suspect\n"
     "points, a scan.csv older than the probing program);\n"
     "--yes does not answer these",
     {"--accept-scan"},
     [](CliOptions& o, std::string_view) { o.acceptScan = true; }},
    {"--reprobe",
     "map: write NAME_REPROBE.ext, probing scan.csv's suspect\n"
     "points again with two that passed (LinuxCNC logs to\n"
     "scan-reprobe.csv); probes: import FILE, those results\n"
     "(LinuxCNC's scan-reprobe.csv or grbl's console log),\n"
     "into scan.csv, the earlier file kept as scan.csv.orig",
     {"--reprobe"},
     [](CliOptions& o, std::string_view) { o.reprobe = true; }},
    {"--save | --no-save",
     "write SETTINGS.SAV from the final job values after the\n"
     "command, or not (the default: map and probe save the job\n"
     "they used once they succeeded, for the run that follows;\n"
     "the other commands save nothing)",
     {"--save", "--no-save"},
     [](CliOptions& o, std::string_view spelling) { o.save = spelling == "--save"; }},
    {"-q, --quiet",
     "no progress line (shown on a terminal for long scans and runs)",
     {"-q", "--quiet"},
     [](CliOptions& o, std::string_view) { o.quiet = true; }},
    {"-h, --help",
     "show this help",
     {"-h", "--help"},
     [](CliOptions& o, std::string_view) { o.help = true; }},
    {"--version",
     "show the version",
     {"--version"},
     [](CliOptions& o, std::string_view) { o.version = true; }},
}};

// The formats FORMAT and --format name, one a line with its title and extension.
std::string MapFormatLines() {
  std::string text;
  for (const MapFormatInfo& info : MapFormats()) {
    text += "  ";
    text += info.name;
    text.append(kFormatColumn - info.name.size(), ' ');
    text += info.title;
    text += " (";
    text += info.extension;
    text += ")\n";
  }
  return text;
}

const OptionRow* FindOption(std::string_view spelling) {
  for (const OptionRow& row : kOptionRows) {
    for (std::string_view name : row.spellings) {
      if (!name.empty() && name == spelling) return &row;
    }
  }
  return nullptr;
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: orvane-cli [OPTIONS] COMMAND FILE\n"
      "Prepares surface-compensated G-code: scans FILE for its extent, writes the probing\n"
      "program (map) or the compensated program from scan.csv (run).\n"
      "\n"
      "       orvane-cli [OPTIONS] probes LOG\n"
      "Turns grbl's answers to the probing program, saved from the sender's console (LOG),\n"
      "into scan.csv.\n"
      "\n"
      "       orvane-cli [OPTIONS] --reprobe map FILE\n"
      "       orvane-cli [OPTIONS] --reprobe probes RESULTS\n"
      "Probes the points that Run finds suspect in scan.csv again, with two that passed,\n"
      "and puts the new results into scan.csv once those two agree with their old ones.\n"
      "\n"
      "       orvane-cli [OPTIONS] surface [FILE]\n"
      "Reads scan.csv with the job's grid and shows the surface: lowest and highest point,\n"
      "tilt along X and Y, warp and suspect points; FILE, the program, gives the units and\n"
      "the outline of the picture that --svg writes.\n"
      "\n"
      "       orvane-cli [OPTIONS] probe --port DEV FILE\n"
      "Probes the job's grid for FILE with grbl on the serial port DEV, and writes scan.csv\n"
      "once every point is in (the console to probe-log.txt, each point as it comes to\n"
      "probe-points.csv). Nothing moves until the machine was homed or the work zero set\n"
      "in this connection (--home, --set-zero, --touch-off). A LinuxCNC machine runs its\n"
      "probing program (map) itself instead.\n"
      "\n"
      "       orvane-cli ports\n"
      "Lists the serial ports.\n"
      "\n"
      "       orvane-cli [OPTIONS] maps import FILE\n"
      "Reads the height map another tool wrote (FILE, told by its content) into scan.csv,\n"
      "taking its probe area and points into the job; its heights are read as the surface,\n"
      "without probe offset or calibration. The earlier scan.csv is kept as scan.csv.orig.\n"
      "\n"
      "       orvane-cli [OPTIONS] maps export FORMAT FILE\n"
      "Writes the probe map in scan.csv as a FORMAT file, as that tool writes its own.\n"
      "FORMAT (and the NAME of --format):\n" +
      MapFormatLines() +
      "\n"
      "COMMAND: scan | map | run\n";
  for (const OptionRow& row : kOptionRows) {
    std::string_view help = row.help;
    std::string_view indent = row.usage;
    while (true) {
      const std::size_t end = help.find('\n');
      text += "  ";
      text += indent;
      text.append(kUsageColumn - indent.size(), ' ');
      text += help.substr(0, end);
      text += '\n';
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      indent = {};
    }
  }
  return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  CliOptions& o = result.options;
  std::vector<std::string> positional;

  bool optionsEnded = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    std::string_view arg = args[k];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (const OptionRow* row = FindOption(arg); row != nullptr && row->flag != nullptr) {
      row->flag(o, arg);
      if (o.help || o.version) return result;
      continue;
    }
    // "--name=value", "--name value", "-C value" or "-Cvalue".
    std::string name(arg);
    std::optional<std::string> value;
    if (std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      name = std::string(arg.substr(0, equals));
      value = std::string(arg.substr(equals + 1));
    } else if (arg.starts_with("-C") && arg.size() > 2) {
      name = "-C";
      value = std::string(arg.substr(2));
    }
    const OptionRow* row = FindOption(name);
    if (row == nullptr || row->read == nullptr) {
      result.error = "unknown option '" + name + "'";
      return result;
    }
    if (!value) {
      if (k + 1 >= args.size()) {
        result.error = "option '" + name + "' needs a value";
        return result;
      }
      value = args[++k];
    }
    if (!row->read(o, *value)) {
      result.error = "invalid value '" + *value + "' for option '" + name + "'";
      return result;
    }
  }

  // surface alone may go without FILE; ports takes none; maps takes what it does first.
  const bool surface = !positional.empty() && positional[0] == "surface";
  const bool ports = !positional.empty() && positional[0] == "ports";
  if (ports && positional.size() != 1) {
    result.error = "ports takes no FILE";
    return result;
  }
  if (!positional.empty() && positional[0] == "maps") {
    const bool import = positional.size() == 3 && positional[1] == "import";
    const bool exportMap = positional.size() == 4 && positional[1] == "export";
    if (!import && !exportMap) {
      result.error = "expected maps import FILE or maps export FORMAT FILE";
      return result;
    }
    if (exportMap) {
      if (o.mapFormat) {
        result.error = "maps export takes its FORMAT as an argument, not with '--format'";
        return result;
      }
      o.mapFormat = MapFormatNamed(positional[2]);
      if (!o.mapFormat) {
        std::string names;
        for (const MapFormatInfo& info : MapFormats()) {
          names += names.empty() ? "" : ", ";
          names += info.name;
        }
        result.error = "unknown map format '" + positional[2] + "' (expected " + names + ")";
        return result;
      }
    }
    o.command = import ? Command::kMapsImport : Command::kMapsExport;
    o.file = positional.back();
    positional.clear();
  }
  const bool maps = o.command == Command::kMapsImport || o.command == Command::kMapsExport;
  if (positional.size() != 2 && !(surface && positional.size() == 1) && !ports && !maps) {
    result.error = positional.size() < 2 ? "expected COMMAND and FILE" : "too many arguments";
    return result;
  }
  const std::string command = maps ? std::string() : positional[0];
  if (maps) {
    // Read above.
  } else if (surface) {
    o.command = Command::kSurface;
  } else if (ports) {
    o.command = Command::kPorts;
  } else if (command == "probe") {
    o.command = Command::kProbe;
  } else if (command == "scan") {
    o.command = Command::kScan;
  } else if (command == "map") {
    o.command = Command::kMap;
  } else if (command == "run") {
    o.command = Command::kRun;
  } else if (command == "probes") {
    o.command = Command::kProbes;
  } else {
    result.error = "unknown command '" + command +
                   "' (expected scan, map, run, probes, surface, probe, ports or maps)";
    return result;
  }
  if (o.reprobe && o.command != Command::kMap && o.command != Command::kProbes) {
    result.error = "option '--reprobe' is for the map and probes commands";
    return result;
  }
  if (o.mapFormat && !maps) {
    result.error = "option '--format' is for maps import";
    return result;
  }
  if (o.zeroAt && o.command != Command::kRun) {
    result.error = "option '--zero-at' is for the run command";
    return result;
  }
  if (o.svg && o.command != Command::kSurface) {
    result.error = "option '--svg' is for the surface command";
    return result;
  }
  const bool probeOnly =
      o.port || o.baud || o.resume || o.unlock || o.home || o.setZero || o.touchOff || o.plate;
  if (probeOnly && o.command != Command::kProbe) {
    result.error =
        "options '--port', '--baud', '--resume', '--unlock', '--home', '--set-zero', "
        "'--touch-off' and '--plate' are for the probe command";
    return result;
  }
  if (o.command == Command::kProbe && !o.port) {
    result.error = "probe needs the port grbl is on (--port DEV)";
    return result;
  }
  if (o.plate && !o.touchOff) {
    result.error = "option '--plate' goes with '--touch-off'";
    return result;
  }
  if (positional.size() == 2) o.file = positional[1];
  return result;
}

bool SavesSettings(const CliOptions& options, bool succeeded) {
  if (options.save) return *options.save;
  return (options.command == Command::kMap || options.command == Command::kProbe ||
          options.command == Command::kMapsImport) &&
         succeeded;
}

}  // namespace orvane::cli
