#include "CliOptions.h"

#include <gtest/gtest.h>

#include "job/JobSettings.h"

namespace orvane::cli {
namespace {

TEST(CliOptionsTest, ReadsEveryOption) {
  ParseResult r =
      ParseCommandLine({"-C", "/jobs", "--area", "0,-5.5,60,40", "--points=16,8", "--offset",
                        "-1.5,2", "--clearance", "3", "--calibration", ".5", "--no-autorun",
                        "--split=surface", "--adopt", "--yes", "--save", "run", "lid.nc"});
  ASSERT_EQ(r.error, "");
  const CliOptions& o = r.options;
  EXPECT_EQ(o.dir, "/jobs");
  ASSERT_TRUE(o.area);
  EXPECT_EQ(o.area->yStart, -5.5);
  EXPECT_EQ(o.area->xEnd, 60.0);
  ASSERT_TRUE(o.points);
  EXPECT_EQ(o.points->x, 16);
  EXPECT_EQ(o.points->y, 8);
  EXPECT_EQ(o.offset->x, -1.5);
  EXPECT_EQ(o.clearance, 3.0);
  EXPECT_EQ(o.calibration, 0.5);
  EXPECT_EQ(o.autoRun, false);
  EXPECT_EQ(o.splitRule, SplitRule::kSurface);
  EXPECT_EQ(ParseCommandLine({"--split", "fixed", "run", "a.nc"}).options.splitRule,
            SplitRule::kFixed);
  EXPECT_FALSE(ParseCommandLine({"run", "a.nc"}).options.splitRule.has_value());
  EXPECT_TRUE(o.adopt && o.yes && o.save);
  EXPECT_EQ(o.command, Command::kRun);
  EXPECT_EQ(o.file, "lid.nc");
}

TEST(CliOptionsTest, ReadsTheProbingOptions) {
  ParseResult r = ParseCommandLine({"--controller", "linuxcnc", "--probe-depth", "2.5",
                                    "--probe-feed=40", "--units", "inch", "--work-offset",
                                    "-200,-150.5,-40", "probes", "console.log"});
  ASSERT_EQ(r.error, "");
  const CliOptions& o = r.options;
  EXPECT_EQ(o.controller, ProbeController::kLinuxCnc);
  EXPECT_EQ(o.probeDepth, 2.5);
  EXPECT_EQ(o.probeFeed, 40.0);
  EXPECT_EQ(o.probeUnits, LengthUnits::kInches);
  ASSERT_TRUE(o.workOffset);
  EXPECT_EQ(o.workOffset->y, -150.5);
  EXPECT_EQ(o.command, Command::kProbes);
  EXPECT_EQ(o.file, "console.log");

  // The seek before the slow touch, and the machine time's rapid rate; the last of
  // --single-touch and --double-touch wins.
  ParseResult seek = ParseCommandLine({"--seek-feed", "45", "--latch=0.3", "--single-touch",
                                       "--rapid-rate", "2500", "map", "lid.nc"});
  ASSERT_EQ(seek.error, "");
  EXPECT_EQ(seek.options.seekFeed, 45.0);
  EXPECT_EQ(seek.options.latch, 0.3);
  EXPECT_EQ(seek.options.singleTouch, true);
  EXPECT_EQ(seek.options.rapidRate, 2500.0);
  EXPECT_EQ(
      ParseCommandLine({"--single-touch", "--double-touch", "map", "lid.nc"}).options.singleTouch,
      false);
  EXPECT_FALSE(ParseCommandLine({"map", "lid.nc"}).options.singleTouch.has_value());
}

TEST(CliOptionsTest, ReadsTheLiveProbingOptions) {
  ParseResult r =
      ParseCommandLine({"--port", "/dev/ttyACM0", "--baud=230400", "--resume", "--unlock", "--home",
                        "--set-zero", "--touch-off", "--plate", "1.5", "probe", "lid.nc"});
  ASSERT_EQ(r.error, "");
  const CliOptions& o = r.options;
  EXPECT_EQ(o.command, Command::kProbe);
  EXPECT_EQ(o.port, "/dev/ttyACM0");
  EXPECT_EQ(o.baud, 230400);
  EXPECT_TRUE(o.resume && o.unlock && o.home && o.setZero && o.touchOff);
  EXPECT_EQ(o.plate, 1.5);
  EXPECT_EQ(o.file, "lid.nc");
  // probe saves the job it probed for the run that follows, as map does.
  EXPECT_TRUE(SavesSettings(o, true));
  EXPECT_FALSE(SavesSettings(o, false));

  ParseResult ports = ParseCommandLine({"ports"});
  ASSERT_EQ(ports.error, "");
  EXPECT_EQ(ports.options.command, Command::kPorts);
}

TEST(CliOptionsTest, ReadsTheMapsCommandsAndTheNewZero) {
  ParseResult import =
      ParseCommandLine({"--units", "inch", "--format", "bcnc", "maps", "import", "bed.probe"});
  ASSERT_EQ(import.error, "");
  EXPECT_EQ(import.options.command, Command::kMapsImport);
  EXPECT_EQ(import.options.mapFormat, MapFormat::kBcncProbe);
  EXPECT_EQ(import.options.probeUnits, LengthUnits::kInches);
  EXPECT_EQ(import.options.file, "bed.probe");
  // An import keeps its grid in the job, for the run that follows, as map does.
  EXPECT_TRUE(SavesSettings(import.options, true));
  EXPECT_FALSE(SavesSettings(import.options, false));

  ParseResult exported = ParseCommandLine({"maps", "export", "candle-1.1", "out.map"});
  ASSERT_EQ(exported.error, "");
  EXPECT_EQ(exported.options.command, Command::kMapsExport);
  EXPECT_EQ(exported.options.mapFormat, MapFormat::kCandleOld);
  EXPECT_EQ(exported.options.file, "out.map");
  EXPECT_FALSE(SavesSettings(exported.options, true));

  ParseResult run = ParseCommandLine({"--zero-at=12.5,-3", "run", "drill.nc"});
  ASSERT_EQ(run.error, "");
  ASSERT_TRUE(run.options.zeroAt);
  EXPECT_EQ(run.options.zeroAt->x, 12.5);
  EXPECT_EQ(run.options.zeroAt->y, -3.0);
}

TEST(CliOptionsTest, UsageErrorsNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--points", "1,8", "map", "a.nc"}, "invalid value '1,8' for option '--points'"},
      {{"--points", "8,201", "map", "a.nc"}, "invalid value '8,201' for option '--points'"},
      {{"--points", "0,8", "map", "a.nc"}, "invalid value '0,8' for option '--points'"},
      {{"--points", "5.5,8", "map", "a.nc"}, "invalid value '5.5,8' for option '--points'"},
      {{"--points", "-4,8", "map", "a.nc"}, "invalid value '-4,8' for option '--points'"},
      {{"--points", "7", "map", "a.nc"}, "invalid value '7' for option '--points'"},
      {{"--area", "1,2,3", "map", "a.nc"}, "invalid value '1,2,3' for option '--area'"},
      {{"--area", "1,2,3,4x", "map", "a.nc"}, "invalid value '1,2,3,4x' for option '--area'"},
      {{"--clearance", "1,5", "map", "a.nc"}, "invalid value '1,5' for option '--clearance'"},
      {{"--offset", "nan,0", "map", "a.nc"}, "invalid value 'nan,0' for option '--offset'"},
      {{"--calibration"}, "option '--calibration' needs a value"},
      {{"--split", "exact", "run", "a.nc"}, "invalid value 'exact' for option '--split'"},
      {{"--frobnicate", "map", "a.nc"}, "unknown option '--frobnicate'"},
      {{"map"}, "expected COMMAND and FILE"},
      {{"map", "a.nc", "b.nc"}, "too many arguments"},
      {{"frob", "a.nc"},
       "unknown command 'frob' (expected scan, map, run, probes, surface, probe, ports or maps)"},
      {{"maps", "import"}, "expected maps import FILE or maps export FORMAT FILE"},
      {{"maps", "export", "a.map"}, "expected maps import FILE or maps export FORMAT FILE"},
      {{"maps", "copy", "a.map"}, "expected maps import FILE or maps export FORMAT FILE"},
      {{"maps", "export", "gcode", "a.map"},
       "unknown map format 'gcode' (expected bcnc, bcnc-xyz, candle, candle-1.1, opencncpilot, "
       "iosender, grbl-plotter, ugs, linuxcnc, cncjs, mach)"},
      {{"--format", "ugs", "maps", "export", "ugs", "a.xyz"},
       "maps export takes its FORMAT as an argument, not with '--format'"},
      {{"--format", "hmap", "maps", "import", "a.hmap"},
       "invalid value 'hmap' for option '--format'"},
      {{"--format", "ugs", "run", "a.nc"}, "option '--format' is for maps import"},
      {{"--zero-at", "1", "run", "a.nc"}, "invalid value '1' for option '--zero-at'"},
      {{"--zero-at", "1,2", "map", "a.nc"}, "option '--zero-at' is for the run command"},
      {{"probe", "a.nc"}, "probe needs the port grbl is on (--port DEV)"},
      {{"--port", "/dev/ttyUSB0", "map", "a.nc"},
       "options '--port', '--baud', '--resume', '--unlock', '--home', '--set-zero', "
       "'--touch-off' and '--plate' are for the probe command"},
      {{"--resume", "run", "a.nc"},
       "options '--port', '--baud', '--resume', '--unlock', '--home', '--set-zero', "
       "'--touch-off' and '--plate' are for the probe command"},
      {{"--port", "/dev/ttyUSB0", "--plate", "1.5", "probe", "a.nc"},
       "option '--plate' goes with '--touch-off'"},
      {{"--port", "/dev/ttyUSB0", "--plate", "-1", "--touch-off", "probe", "a.nc"},
       "invalid value '-1' for option '--plate'"},
      {{"--port", "/dev/ttyUSB0", "--baud", "1234", "probe", "a.nc"},
       "invalid value '1234' for option '--baud'"},
      {{"ports", "a.nc"}, "ports takes no FILE"},
      {{"--controller", "mach3", "map", "a.nc"}, "invalid value 'mach3' for option '--controller'"},
      {{"--units", "cm", "map", "a.nc"}, "invalid value 'cm' for option '--units'"},
      {{"--work-offset", "1,2", "probes", "a.log"},
       "invalid value '1,2' for option '--work-offset'"},
      {{"--probe-feed"}, "option '--probe-feed' needs a value"},
      {{"--svg", "m.svg", "run", "a.nc"}, "option '--svg' is for the surface command"},
      {{"--reprobe", "run", "a.nc"}, "option '--reprobe' is for the map and probes commands"},
      {{"surface", "a.nc", "b.nc"}, "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
  }
}

TEST(CliOptionsTest, PointsTakeAnyWholeCountFromTwoToTwoHundred) {
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"2,2", {2, 2}}, {"3,7", {3, 7}}, {"5,200", {5, 200}}, {"199,35", {199, 35}}, {"8,4", {8, 4}},
  };
  for (const auto& [text, counts] : cases) {
    SCOPED_TRACE(text);
    const ParseResult r = ParseCommandLine({"--points", text, "map", "a.nc"});
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.options.points);
    EXPECT_EQ(r.options.points->x, counts.first);
    EXPECT_EQ(r.options.points->y, counts.second);
  }
}

TEST(CliOptionsTest, DoubleDashEndsTheOptions) {
  ParseResult r = ParseCommandLine({"scan", "--", "-odd name.nc"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.file, "-odd name.nc");
}

}  // namespace
}  // namespace orvane::cli
