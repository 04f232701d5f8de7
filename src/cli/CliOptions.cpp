#include "CliOptions.h"

#include <functional>
#include <string_view>

#include "job/JobState.h"
#include "surface/ProbeController.h"
#include "text/Number.h"

namespace orvane::cli {
namespace {

// A whole text that is one decimal number (no trailing characters).
std::optional<double> ParseWholeNumber(std::string_view text) {
  if (text.empty() || DecimalNumberLength(text) != text.size()) return std::nullopt;
  return ParseDecimal(text);
}

// Comma-separated numbers, exactly `count` of them.
std::optional<std::vector<double>> ParseNumberList(std::string_view text, std::size_t count) {
  std::vector<double> values;
  while (true) {
    std::size_t comma = text.find(',');
    auto value = ParseWholeNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

std::optional<int> ParsePointCount(double value) {
  constexpr int kMin = 4, kMax = 200, kStep = 4;
  if (value < kMin || value > kMax) return std::nullopt;
  int count = static_cast<int>(value);
  if (count != value || count % kStep != 0) return std::nullopt;
  return count;
}

}  // namespace

std::string UsageText() {
  return "Usage: orvane-cli [OPTIONS] COMMAND FILE\n"
         "Prepares surface-compensated G-code: scans FILE for its extent, writes the probing\n"
         "program (map) or the compensated program from scan.csv (run).\n"
         "\n"
         "       orvane-cli [OPTIONS] probes LOG\n"
         "Turns grbl's answers to the probing program, saved from the sender's console (LOG),\n"
         "into scan.csv.\n"
         "\n"
         "COMMAND: scan | map | run\n"
         "  -C DIR, --dir DIR         program directory (default: the current directory);\n"
         "                            SETTINGS.SAV, scan.csv, the DRAW*.TMP files and AutoRun/\n"
         "                            live here\n"
         "  --area XS,YS,XE,YE        probe area\n"
         "  --points NX,NY            probe points along X and Y (4 to 200, in steps of 4)\n"
         "  --offset XO,YO            probe offset from the spindle\n"
         "  --clearance C             probe clearance\n"
         "  --calibration K           probe calibration\n"
         "  --autorun | --no-autorun  write outputs into DIR/AutoRun (or into DIR)\n"
         "  --controller NAME         probing program for: cycle (L83, the default), linuxcnc\n"
         "                            or grbl (both G38.2; set the calibration to 0 when Z\n"
         "                            zero was set on the work with the same probe)\n"
         "  --probe-depth D           G38.2: how far below the approach height a probe may go\n"
         "  --probe-feed F            G38.2: probing feed per minute\n"
         "  --units mm|inch           G38.2: units for a program that states no G20/G21\n"
         "                            (probes: the probing program's units)\n"
         "  --work-offset X,Y,Z       probes: the work offset (as $# reports G54) when the\n"
         "                            log holds no [G54:...] line\n"
         "  --split surface|fixed     cut feed moves only where the probed surface changes\n"
         "                            plane (surface, the default: exact, and far fewer\n"
         "                            lines unless the probe grid is finer than the pieces),\n"
         "                            or into pieces of about 0.015 (fixed)\n"
         "  --modal | --no-modal      read the program as the controller does (the default:\n"
         "                            modal motion, R arcs, G91, planes, drilling cycles) or\n"
         "                            strictly (only G0-G3 lines, refusing a program it would\n"
         "                            misread)\n"
         "  --adopt                   answer Yes to \"Use Min/Max values for probe Start/End "
         "positions?\"\n"
         "  --yes                     answer Yes to \"... Map anyway?\" and \"... Run anyway?\"\n"
         "  --save                    write SETTINGS.SAV from the final job values after the "
         "command\n"
         "  -q, --quiet               no progress line (shown on a terminal for long scans and "
         "runs)\n"
         "  -h, --help                show this help\n"
         "  --version                 show the version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  CliOptions& o = result.options;
  std::vector<std::string> positional;

  // Options that take a value, and how each reads it.
  using Reader = std::function<bool(std::string_view)>;
  auto numbers = [](std::size_t count, std::function<void(const std::vector<double>&)> store) {
    return Reader([count, store](std::string_view text) {
      auto values = ParseNumberList(text, count);
      if (values) store(*values);
      return values.has_value();
    });
  };
  auto valueReader = [&](std::string_view name) -> std::optional<Reader> {
    if (name == "-C" || name == "--dir") {
      return Reader([&](std::string_view text) {
        if (text.empty()) return false;
        o.dir = std::string(text);
        return true;
      });
    }
    if (name == "--area") {
      return numbers(4, [&](const auto& v) { o.area = CliOptions::Area{v[0], v[1], v[2], v[3]}; });
    }
    if (name == "--offset") {
      return numbers(2, [&](const auto& v) { o.offset = CliOptions::Offset{v[0], v[1]}; });
    }
    if (name == "--clearance") return numbers(1, [&](const auto& v) { o.clearance = v[0]; });
    if (name == "--calibration") return numbers(1, [&](const auto& v) { o.calibration = v[0]; });
    if (name == "--probe-depth") return numbers(1, [&](const auto& v) { o.probeDepth = v[0]; });
    if (name == "--probe-feed") return numbers(1, [&](const auto& v) { o.probeFeed = v[0]; });
    if (name == "--work-offset") {
      return numbers(3, [&](const auto& v) {
        o.workOffset = CliOptions::WorkOffset{v[0], v[1], v[2]};
      });
    }
    if (name == "--controller") {
      return Reader([&](std::string_view text) {
        std::optional<ProbeController> controller = ControllerFromName(text);
        if (controller) o.controller = static_cast<int>(*controller);
        return controller.has_value();
      });
    }
    if (name == "--units") {
      return Reader([&](std::string_view text) {
        if (text != "mm" && text != "inch") return false;
        o.probeUnits =
            static_cast<int>(text == "inch" ? ProbeUnits::kInches : ProbeUnits::kMillimetres);
        return true;
      });
    }
    if (name == "--split") {
      return Reader([&](std::string_view text) {
        if (text != "fixed" && text != "surface") return false;
        o.splitRule = text == "surface" ? kSplitSurface : kSplitFixed;
        return true;
      });
    }
    if (name == "--points") {
      return Reader([&](std::string_view text) {
        auto values = ParseNumberList(text, 2);
        if (!values) return false;
        auto x = ParsePointCount((*values)[0]);
        auto y = ParsePointCount((*values)[1]);
        if (!x || !y) return false;
        o.points = CliOptions::Points{*x, *y};
        return true;
      });
    }
    return std::nullopt;
  };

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
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      return result;
    }
    if (arg == "--version") {
      o.version = true;
      return result;
    }
    if (arg == "--autorun" || arg == "--no-autorun") {
      o.autoRun = arg == "--autorun";
      continue;
    }
    if (arg == "-q" || arg == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (arg == "--modal" || arg == "--no-modal") {
      o.modal = arg == "--modal";
      continue;
    }
    if (arg == "--adopt" || arg == "--yes" || arg == "--save") {
      (arg == "--adopt" ? o.adopt : arg == "--yes" ? o.yes : o.save) = true;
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
    auto reader = valueReader(name);
    if (!reader) {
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
    if (!(*reader)(*value)) {
      result.error = "invalid value '" + *value + "' for option '" + name + "'";
      return result;
    }
  }

  if (positional.size() != 2) {
    result.error = positional.size() < 2 ? "expected COMMAND and FILE" : "too many arguments";
    return result;
  }
  const std::string& command = positional[0];
  if (command == "scan") {
    o.command = Command::kScan;
  } else if (command == "map") {
    o.command = Command::kMap;
  } else if (command == "run") {
    o.command = Command::kRun;
  } else if (command == "probes") {
    o.command = Command::kProbes;
  } else {
    result.error = "unknown command '" + command + "' (expected scan, map, run or probes)";
    return result;
  }
  o.file = positional[1];
  return result;
}
}  // namespace orvane::cli
