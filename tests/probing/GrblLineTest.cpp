#include "probing/GrblLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probing/GrblCodes.h"

namespace orvane {
namespace {

// Each line as grbl 1.1 sends it (report.c's formats), and what it reads as.
struct LineCase {
  const char* line;
  GrblLineKind kind;
  int code = 0;
  std::string name;
  std::vector<double> values;
  std::string text;
};

LineCase Case(const char* line, GrblLineKind kind, int code = 0, std::string name = {},
              std::vector<double> values = {}, std::string text = {}) {
  return {line, kind, code, std::move(name), std::move(values), std::move(text)};
}

TEST(GrblLineTest, EachLineGrblSendsReadsAsItsKind) {
  const std::vector<double> none;
  const std::vector<LineCase> cases = {
      Case("ok", GrblLineKind::kOk),
      Case("ok\r", GrblLineKind::kOk),
      Case("", GrblLineKind::kEmpty),
      Case("\r", GrblLineKind::kEmpty),
      Case("error:33", GrblLineKind::kError, 33),
      Case("ALARM:5", GrblLineKind::kAlarm, 5),
      Case("Grbl 1.1h ['$' for help]", GrblLineKind::kBanner, 0, "", none,
           "Grbl 1.1h ['$' for help]"),
      Case("GrblHAL 1.1f ['$' or '$HELP' for help]", GrblLineKind::kBanner, 0, "", none,
           "GrblHAL 1.1f ['$' or '$HELP' for help]"),
      Case("[MSG:'$H'|'$X' to unlock]", GrblLineKind::kMessage, 0, "MSG", none,
           "'$H'|'$X' to unlock"),
      Case("[PRB:10.000,20.000,-1.000:1]", GrblLineKind::kProbe, 0, "PRB", {10, 20, -1}),
      Case("[PRB:0.000,0.000,0.000:0]", GrblLineKind::kProbe, 0, "PRB", {0, 0, 0}),
      Case("[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]", GrblLineKind::kModalState, 0, "GC", none,
           "G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0"),
      Case("[G54:-200.000,-150.000,-40.000]", GrblLineKind::kOffset, 0, "G54", {-200, -150, -40}),
      Case("[G92:0.000,0.000,1.500]", GrblLineKind::kOffset, 0, "G92", {0, 0, 1.5}),
      Case("[G28:0.000,0.000,0.000]", GrblLineKind::kOffset, 0, "G28", {0, 0, 0}),
      Case("[TLO:-2.500]", GrblLineKind::kToolOffset, 0, "TLO", {-2.5}),
      Case("[echo: G0X1]", GrblLineKind::kEcho, 0, "echo", none, " G0X1"),
      Case("[VER:1.1h.20190830:]", GrblLineKind::kFeedback, 0, "VER", none, "1.1h.20190830:"),
      Case("[OPT:V,15,128]", GrblLineKind::kFeedback, 0, "OPT", none, "V,15,128"),
      Case("$13=0", GrblLineKind::kSetting, 0, "13", none, "0"),
      Case("$130=200.000", GrblLineKind::kSetting, 0, "130", none, "200.000"),
      Case("$N0=G54", GrblLineKind::kSetting, 0, "N0", none, "G54"),
      Case(">G54:ok", GrblLineKind::kStartupLine, 0, "", none, "G54:ok"),
      Case(">G5:error:20", GrblLineKind::kStartupLine, 0, "", none, "G5:error:20"),
      // Noise, another rate, another program on the port: none of grbl's lines.
      Case("\x93\xfe", GrblLineKind::kUnknown),
      Case("ok\x01", GrblLineKind::kUnknown),
      Case("okay", GrblLineKind::kUnknown),
      Case("error:", GrblLineKind::kUnknown),
      Case("error:x", GrblLineKind::kUnknown),
      Case("ALARM:12345", GrblLineKind::kUnknown),
      Case("[PRB:1.0,2.0:1]", GrblLineKind::kUnknown),
      Case("[PRB:1.0,2.0,3.0]", GrblLineKind::kUnknown),
      Case("[G54:1.0,x,3.0]", GrblLineKind::kUnknown),
      Case("[msg:lower case]", GrblLineKind::kUnknown),
      Case("[PRB:1,2,3:1", GrblLineKind::kUnknown),
      Case("$x=1", GrblLineKind::kUnknown),
      Case("<Idle|MPos:1,2>", GrblLineKind::kUnknown),
      Case("<Idle|FS:0,0>", GrblLineKind::kUnknown),
      Case("<Resting|MPos:0,0,0>", GrblLineKind::kUnknown),
      Case("Grbl", GrblLineKind::kUnknown),
  };

  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const GrblLine line = ReadGrblLine(c.line);
    EXPECT_EQ(line.kind, c.kind);
    if (c.kind == GrblLineKind::kUnknown) continue;
    EXPECT_EQ(line.code, c.code);
    EXPECT_EQ(line.values, c.values);
    EXPECT_EQ(line.text, c.text);
    if (!c.name.empty()) {
      EXPECT_EQ(line.name, c.name);
    }
  }
  EXPECT_TRUE(ReadGrblLine("[PRB:10.000,20.000,-1.000:1]").touched);
  EXPECT_FALSE(ReadGrblLine("[PRB:0.000,0.000,0.000:0]").touched);
}

// A status report as $10 and the moment make it.
struct StatusCase {
  const char* line;
  GrblState state;
  int subState;
  std::optional<Point3> machine;
  std::optional<Point3> work;
  std::optional<Point3> offset;
  std::string pins;
};

void ExpectPoint(const std::optional<Point3>& got, const std::optional<Point3>& expected) {
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!got) return;
  EXPECT_EQ(got->x, expected->x);
  EXPECT_EQ(got->y, expected->y);
  EXPECT_EQ(got->z, expected->z);
}

TEST(GrblLineTest, StatusReportsGiveTheStateThePositionsAndThePins) {
  const std::vector<StatusCase> cases = {
      {"<Idle|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,-1.000>", GrblState::kIdle, -1,
       Point3{0, 0, 0}, std::nullopt, Point3{0, 0, -1}, ""},
      {"<Idle|MPos:10.000,20.000,-1.216|FS:0,0|Pn:P>", GrblState::kIdle, -1, Point3{10, 20, -1.216},
       std::nullopt, std::nullopt, "P"},
      {"<Run|MPos:-191.500,-143.000,-38.800|FS:5,0>", GrblState::kRun, -1,
       Point3{-191.5, -143, -38.8}, std::nullopt, std::nullopt, ""},
      {"<Hold:0|MPos:1.000,2.000,3.000|FS:0,0|Ov:100,100,100>", GrblState::kHold, 0,
       Point3{1, 2, 3}, std::nullopt, std::nullopt, ""},
      {"<Hold:1|WPos:1.000,2.000,3.000|Bf:15,128|FS:100,0>", GrblState::kHold, 1, std::nullopt,
       Point3{1, 2, 3}, std::nullopt, ""},
      {"<Door:2|MPos:0.000,0.000,0.000|F:0|Pn:DPZ>", GrblState::kDoor, 2, Point3{0, 0, 0},
       std::nullopt, std::nullopt, "DPZ"},
      {"<Alarm|MPos:0.000,20.000,-3.000|FS:0,0|Pn:P|WCO:0.000,0.000,-1.000>", GrblState::kAlarm, -1,
       Point3{0, 20, -3}, std::nullopt, Point3{0, 0, -1}, "P"},
      {"<Check|MPos:0.000,0.000,0.000|FS:0,0>", GrblState::kCheck, -1, Point3{0, 0, 0},
       std::nullopt, std::nullopt, ""},
      {"<Home|MPos:0.000,0.000,-5.000|FS:500,0>", GrblState::kHome, -1, Point3{0, 0, -5},
       std::nullopt, std::nullopt, ""},
      {"<Jog|MPos:0.000,0.000,0.000|FS:0,0>", GrblState::kJog, -1, Point3{0, 0, 0}, std::nullopt,
       std::nullopt, ""},
      {"<Sleep|MPos:0.000,0.000,0.000|FS:0,0>", GrblState::kSleep, -1, Point3{0, 0, 0},
       std::nullopt, std::nullopt, ""},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.line);
    const GrblLine line = ReadGrblLine(c.line);
    ASSERT_EQ(line.kind, GrblLineKind::kStatus);
    EXPECT_EQ(line.status.state, c.state);
    EXPECT_EQ(line.status.subState, c.subState);
    ExpectPoint(line.status.machinePosition, c.machine);
    ExpectPoint(line.status.workPosition, c.work);
    ExpectPoint(line.status.workOffset, c.offset);
    EXPECT_EQ(line.status.pins, c.pins);
  }
}

TEST(GrblCodesTest, NumbersAreNamedWithGrblsMeaning) {
  EXPECT_EQ(GrblErrorText(9),
            "error:9 (grbl: G-code is locked out while grbl is in alarm or jogging)");
  EXPECT_EQ(GrblErrorText(38), "error:38 (grbl: the tool number is larger than grbl supports)");
  EXPECT_EQ(GrblAlarmText(5),
            "ALARM:5 (grbl: probe fail: the probe did not touch within the probe move's travel)");
  // A number grbl 1.1 does not use is named as it came.
  EXPECT_EQ(GrblErrorText(18), "error:18");
  EXPECT_EQ(GrblAlarmText(10), "ALARM:10");
}

}  // namespace
}  // namespace orvane
