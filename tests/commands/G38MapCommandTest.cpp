// Map for the controllers that probe with G38.2: the grbl program against grbl 1.1's
// command set, the units each program states, and the refusals of bad probe settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/MapCommand.h"
#include "probing/LinuxCncProbeProgram.h"
#include "probing/MapRecord.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"
#include "support/FakeUi.h"
#include "support/LidJob.h"
#include "support/SerpentineCheck.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::FileExists;
using testing::MakeLidJob;
using testing::ReadFileBytes;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFileBytes;

// grbl 1.1's G-codes (the G-code list of its documentation) with their modal groups: two codes of
// one group in a line are an error there.
const std::map<std::string, std::string> kGrblGCodes = {
    {"0", "motion"},       {"1", "motion"},       {"2", "motion"},       {"3", "motion"},
    {"38.2", "motion"},    {"38.3", "motion"},    {"38.4", "motion"},    {"38.5", "motion"},
    {"80", "motion"},      {"4", "non-modal"},    {"10", "non-modal"},   {"28", "non-modal"},
    {"28.1", "non-modal"}, {"30", "non-modal"},   {"30.1", "non-modal"}, {"53", "non-modal"},
    {"92", "non-modal"},   {"92.1", "non-modal"}, {"17", "plane"},       {"18", "plane"},
    {"19", "plane"},       {"20", "units"},       {"21", "units"},       {"40", "cutter"},
    {"43.1", "tlo"},       {"49", "tlo"},         {"54", "wcs"},         {"55", "wcs"},
    {"56", "wcs"},         {"57", "wcs"},         {"58", "wcs"},         {"59", "wcs"},
    {"61", "path"},        {"90", "distance"},    {"91", "distance"},    {"91.1", "arc"},
    {"93", "feed"},        {"94", "feed"},
};
// Codes are looked up as text, exactly as written after the letter, so M3 is found but M03 would
// be refused. The G-code table is used the same way.
const std::set<std::string> kGrblMCodes = {"0", "2", "30", "3", "4", "5", "7", "8", "9"};
// Value words grbl 1.1 reads; L is one of them (G10 L2), but a probing program has no use
// for it, and O (subprograms) grbl does not have.
const std::string kGrblValueLetters = "FIJKNPRSTXYZ";
// The check uses >=, so 79 characters is the longest line that passes and 80 is already refused.
constexpr std::size_t kGrblLineBuffer = 80;  // characters, comments stripped

// Checks one line as grbl 1.1 would take it; empty when it is accepted.
std::string GrblRefusal(const std::string& line) {
  // Gathers the line without comments and blanks, so "G0 X1" becomes "G0X1". Both the length check
  // and the split into words work on this text, which is why blanks and comments don't count
  // towards the limit.
  std::string words;
  for (std::size_t pos = 0; pos < line.size(); ++pos) {
    if (line[pos] == '(') {
      const std::size_t close = line.find(')', pos);
      if (close == std::string::npos) return "unclosed comment";
      // With no further '(' in the line, find gives npos, which is never below close, so a single
      // comment passes. In "(a (b))" the first ')' is at 5 and the second '(' at 3, so it is
      // refused.
      if (line.find('(', pos + 1) < close) return "nested comment";
      // Leaves pos on the closing parenthesis; the loop's own increment then steps past it.
      pos = close;
    } else if (line[pos] == ';') {
      break;
    } else if (line[pos] != ' ') {
      words += line[pos];
    }
  }
  if (words.size() >= kGrblLineBuffer) return "line too long";
  // Holds one entry for each modal group used so far in this line. "G0 G1 X1" files 0 under
  // motion, then emplace fails for 1 and the line is refused, while "G21 G90 G94 G40 G17" passes
  // because its five codes belong to five groups.
  std::map<std::string, std::string> groups;
  for (std::size_t pos = 0; pos < words.size();) {
    const char letter = words[pos++];
    const std::size_t length = orvane::DecimalNumberLength(std::string_view(words).substr(pos));
    // A letter must be followed directly by a plain decimal number. This is what refuses
    // parameters and expressions: in "G1 X#1" nothing after X counts as a number.
    if (length == 0) return std::string("no number after ") + letter;
    const std::string number = words.substr(pos, length);
    pos += length;
    if (letter == 'G') {
      const auto code = kGrblGCodes.find(number);
      if (code == kGrblGCodes.end()) return "G" + number + " unknown to grbl";
      if (!groups.emplace(code->second, number).second) return "two " + code->second + " codes";
    } else if (letter == 'M') {
      if (kGrblMCodes.count(number) == 0) return "M" + number + " unknown to grbl";
    } else if (kGrblValueLetters.find(letter) == std::string::npos) {
      return std::string("word ") + letter + " not for grbl";
    }
  }
  return {};
}

class G38MapCommandTest : public ::testing::Test {
 protected:
  G38MapCommandTest() : job(MakeLidJob(dir.path())) {
    job.controller = ProbeController::kGrbl;
    job.probeDepth = 4;
    job.probeFeed = 25;
    ui.pathText = dir.File("lid.nc");
    WriteFileBytes(ui.pathText, "G21\nG0 X10 Y5\nG1 Z-1 F100\nG1 X40 Y35\n");
  }
  std::string Output() const { return dir.File("lid_MAP.nc"); }

  TempDir dir;
  JobSettings job;
  ProgramExtent extent = testing::LidExtent();
  FakeUi ui;
};

TEST_F(G38MapCommandTest, GrblProgramUsesOnlyWhatGrblAcceptsAndProbesTheWalk) {
  for (const auto& [columns, rows] : {std::pair{16, 12}, std::pair{3, 7}, std::pair{2, 2}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    job.xPoints = columns;
    job.yPoints = rows;
    ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(Output()));
    std::vector<testing::ProbedAt> probedAt;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      SCOPED_TRACE(lines[n]);
      EXPECT_EQ(GrblRefusal(lines[n]), "");
      if (lines[n] == "G38.2 Z-1.0000 F25.0000") {  // approach 3 (2 + 1) minus 4
        // Over the point, the seek down to the same depth, back by the latch, then this
        // slow touch: "G0 X... Y...", "G38.2 ... F60", "G91 G0 Z0.2000", "G90".
        ASSERT_GE(n, 4U);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(n) - 3,
                                           lines.begin() + static_cast<long>(n)),
                  (std::vector<std::string>{"G38.2 Z-1.0000 F60.0000", "G91 G0 Z0.2000", "G90"}));
        const std::string& over = lines[n - 4];
        const std::size_t y = over.find(" Y");
        ASSERT_TRUE(over.starts_with("G0 X") && y != std::string::npos) << over;
        probedAt.push_back({ParseDecimal(over.substr(4, y - 4)), ParseDecimal(over.substr(y + 2))});
      }
    }
    // Every seek goes before a slow touch; the first point is probed again last of all.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G38.2 Z-1.0000 F60.0000"),
              static_cast<long>(probedAt.size()));
    ASSERT_EQ(probedAt.size(), static_cast<std::size_t>(columns * rows + 1));
    EXPECT_EQ(probedAt.back().x, probedAt.front().x);
    EXPECT_EQ(probedAt.back().y, probedAt.front().y);
    probedAt.pop_back();
    EXPECT_EQ(testing::SerpentineFault(job, probedAt, 0.5e-4), "");
    EXPECT_EQ(lines.back(), "M2");
  }
  // The checker itself refuses what grbl refuses.
  for (const char* bad : {"L83X1Y1A1", "G65 P1", "O100 SUB", "G0 G1 X1", "G1 X#1", "(a (b))"}) {
    EXPECT_NE(GrblRefusal(bad), "") << bad;
  }
}

TEST_F(G38MapCommandTest, UnitsFromTheProgramElseTheOperatorsChoiceShownInTheProgram) {
  struct Case {
    const char* name;
    const char* program;
    int probeUnits;
    int controller;
    const char* modalLine;
    const char* unitsComment;
  };
  const Case cases[] = {
      {"program states G21", "G21\nG0 X1\n", 1, 1, "G21 G90 G94 G40 G17",
       "(units: mm, the program's own G21 on line 1)"},
      {"lower case, blank, after a comment naming the other", "(not G21)\nn5 g 20 ; G21\n", 0, 2,
       "G20 G90 G94 G40 G17", "(units: inch, the program's own G20 on line 2)"},
      {"no units, operator chose inch", "G0 X1\n", 1, 1, "G20 G90 G94 G40 G17",
       "(units: inch, as chosen: the program states no G20 or G21)"},
      {"no units, operator chose mm", "G0 X1\n", 0, 2, "G21 G90 G94 G40 G17",
       "(units: mm, as chosen: the program states no G20 or G21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(ui.pathText, c.program);
    job.probeUnits = UnitsSetting::FromStored(c.probeUnits);
    job.controller = ControllerSetting::FromStored(c.controller);
    ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(Output()));
    EXPECT_EQ(lines[1], c.unitsComment);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.modalLine), lines.end());
  }
}

// Without homing (usual on small routers) machine Z0 is wherever the spindle stood at
// power-up: the programs rise in work coordinates, to the approach height over the work's
// zero, unless the operator says the machine is homed. Their heading says which.
TEST_F(G38MapCommandTest, TheProgramsRiseInWorkCoordinatesUnlessTheMachineIsHomed) {
  struct Case {
    ProbeController controller;
    bool machine;
    std::vector<std::string> first;  // the motion lines after the modal state (and LOGOPEN)
    std::vector<std::string> last;   // the last lines (after LOGCLOSE)
    const char* heading;
  };
  const char* work = "(rises to Z3.0000 in work coordinates; homed machines: --retract machine)";
  const char* homed = "(rises with G53 G0 Z0, machine Z0 of a homed machine: --retract machine)";
  const Case cases[] = {
      {ProbeController::kGrbl,
       false,
       {"G0 Z3.0000", "G0 X8.5000 Y7.0000", "G38.2 Z-1.0000 F60.0000"},
       {"G38.2 Z-1.0000 F25.0000", "G0 Z3.0000", "G0 X10.0000 Y5.0000", "M2"},
       work},
      {ProbeController::kLinuxCnc,
       false,
       {"G0 Z3.0000", "G0 X8.5000 Y7.0000", "G38.2 Z-1.0000 F60.0000"},
       {"G0 Z3.0000", "(LOGCLOSE)", "G0 X10.0000 Y5.0000", "M2"},
       work},
      {ProbeController::kGrbl,
       true,
       {"G53 G0 Z0", "G0 X8.5000 Y7.0000", "G0 Z3.0000", "G0 X8.5000 Y7.0000"},
       {"G0 Z3.0000", "G53 G0 Z0", "G0 X10.0000 Y5.0000", "M2"},
       homed},
      {ProbeController::kLinuxCnc,
       true,
       {"G53 G0 Z0", "G0 X8.5000 Y7.0000", "G0 Z3.0000", "G0 X8.5000 Y7.0000"},
       {"(LOGCLOSE)", "G53 G0 Z0", "G0 X10.0000 Y5.0000", "M2"},
       homed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ControllerName(c.controller)) + (c.machine ? ", homed" : ""));
    job.controller = c.controller;
    job.machineRetract = c.machine;
    ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(Output()));
    auto at = std::find(lines.begin(), lines.end(), "G21 G90 G94 G40 G17");
    ASSERT_NE(at, lines.end());
    ++at;
    if (at->starts_with("(LOGOPEN,")) ++at;
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(c.first.size())), c.first);
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.last.size()), lines.end()),
              c.last);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.heading), lines.end());
    const auto machineMoves = std::count(lines.begin(), lines.end(), "G53 G0 Z0");
    EXPECT_EQ(machineMoves, c.machine ? 2 : 0);
    // The record says how it rises.
    const MapRecordFile record = ReadMapRecord(dir.File(kMapRecordFileName));
    ASSERT_TRUE(record.record) << record.error;
    EXPECT_EQ(record.record->Get("retract"), c.machine ? "machine" : "work");
  }
}

// The probing sizes keep their units: a job's sizes in millimetres probe an inch program
// at their inch equals, its untouched defaults at the inch defaults, and the first lines
// of the program say which; the job keeps its own.
TEST_F(G38MapCommandTest, ProbingSizesInTheProgramsUnitsSaidInItsFirstLines) {
  WriteFileBytes(ui.pathText, "G20\nG0 X0.4 Y0.2\nG1 Z-0.04 F4\nG1 X1.6 Y1.4\n");
  job.xStart = 0.4;
  job.yStart = 0.2;
  job.xEnd = 1.6;
  job.yEnd = 1.4;
  extent = {{0.4, 0.2, -0.04}, {1.6, 1.4, 0}, {0.4, 0.2, -0.04}, {1.6, 1.4, 0}, -0.04, true};
  job.probeCalibration = 0;
  job.xOffset = 0;
  job.yOffset = 0;
  struct Case {
    const char* name;
    double clearance, depth, feed, seekFeed, latch, rapidRate, xOffset;
    std::vector<std::string> heading;  // lines 3 to 9
    const char* status;                // before the machine time
  };
  const Case cases[] = {
      {"the millimetre defaults",
       2,
       4,
       10,
       60,
       0.2,
       1000,
       0,
       {"(clearance 0.1000, calibration 0.0000, depth 0.2000, feed 0.4000)",
        "(probe offset X0.0000 Y0.0000; sizes the inch defaults: clearance, depth, feed, seek "
        "feed, latch, rapid rate)",
        "(each point: a seek from Z0.1000 down to Z-0.1000 at F2.0000)",
        "(then back 0.0080 up and the touch that is recorded, at F0.4000)",
        "(last, the first point probed again, apart from the grid: it must repeat)",
        "(machine time about 1 min 25 s, rapids at F40.0000, the surface at Z 0)",
        "(rises to Z0.1000 in work coordinates; homed machines: --retract machine)"},
       "Wrote lid_MAP.nc: 16 probe points; probing sizes: the inch defaults: clearance, depth, "
       "feed, seek feed, latch, rapid rate"},
      {"sizes chosen in millimetres",
       5.08,
       7.62,
       25.4,
       50.8,
       0.254,
       1016,
       2.54,
       {"(clearance 0.2000, calibration 0.0000, depth 0.3000, feed 1.0000)",
        "(probe offset X0.1000 Y0.0000; sizes converted from mm: clearance, depth, feed, seek "
        "feed, latch, rapid rate, probe offset)",
        "(each point: a seek from Z0.2000 down to Z-0.1000 at F2.0000)",
        "(then back 0.0100 up and the touch that is recorded, at F1.0000)",
        "(last, the first point probed again, apart from the grid: it must repeat)",
        "(machine time about 2 min 09 s, rapids at F40.0000, the surface at Z 0)",
        "(rises to Z0.2000 in work coordinates; homed machines: --retract machine)"},
       "Wrote lid_MAP.nc: 16 probe points; probing sizes: converted from mm: clearance, depth, "
       "feed, seek feed, latch, rapid rate, probe offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.probeClearance = c.clearance;
    job.probeDepth = c.depth;
    job.probeFeed = c.feed;
    job.seekFeed = c.seekFeed;
    job.latchDistance = c.latch;
    job.rapidRate = c.rapidRate;
    job.xOffset = c.xOffset;
    const CommandOutcome outcome = ui.Show(MapCommand(job, extent, ui.pathText, ui));
    ASSERT_TRUE(outcome.succeeded) << (ui.messages.empty() ? "" : ui.messages.back());
    // The machine time the heading tells, in the status line too.
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(Output()));
    ASSERT_GE(lines.size(), 9U);
    const std::string time = lines[7].substr(14, lines[7].find(',') - 14);
    EXPECT_EQ(outcome.status, std::string(c.status) + "; machine time " + time +
                                  " (distances over feeds, each touch at Z 0; rapids at the "
                                  "rapid rate, 40.0000 inch/min; acceleration left out)");
    EXPECT_EQ(outcome.changes.sizesUnits, std::nullopt);  // the job knew its sizes' units
    EXPECT_EQ(lines[1], "(units: inch, the program's own G20 on line 1)");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 9), c.heading);
    // The map it gets is recorded in inches.
    const MapRecordFile record = ReadMapRecord(dir.File(kMapRecordFileName));
    ASSERT_TRUE(record.record) << record.error;
    EXPECT_EQ(record.record->Get("units"), "inch");
    EXPECT_EQ(record.record->Get("clearance"), c.heading[0].substr(11, 6));
  }
  // A job from a settings file that did not say: its sizes were the inch program's, and
  // Map says so for the job to keep.
  job.sizesUnits = std::nullopt;
  job.probeClearance = 0.15;
  job.seekFeed = kMillimetreDefaults.seekFeed;  // the defaults such a file started from
  job.latchDistance = kMillimetreDefaults.latch;
  job.rapidRate = kMillimetreDefaults.rapidRate;
  const CommandOutcome unknown = ui.Show(MapCommand(job, extent, ui.pathText, ui));
  ASSERT_TRUE(unknown.succeeded);
  EXPECT_EQ(unknown.changes.sizesUnits, LengthUnits::kInches);
  EXPECT_NE(ReadFileBytes(Output()).find("(clearance 0.1500, "), std::string::npos);
}

// LinuxCNC reads lines of at most 253 characters with the line end; its log command names
// the folder whole (a relative name is opened in LinuxCNC's own folder), so a folder too
// deep for it is refused with the limit, before anything is written.
TEST_F(G38MapCommandTest, TheLogCommandStaysWithinLinuxCncsLineLimit) {
  job.controller = ProbeController::kLinuxCnc;
  for (const std::size_t extra : {std::size_t{0}, std::size_t{400}}) {
    // A folder whose log command is exactly as long as LinuxCNC takes, or far longer: its
    // name grown in parts of at most 60 characters, as a file system takes them.
    job.programDir = dir.File("d");
    // The longer of its two: the log of the first point probed again.
    const std::size_t fixed = std::string_view("(LOGOPEN,").size() +
                              std::string_view("/scan-repeat.csv)").size() + kTextLineEnd.size();
    const std::size_t wanted = kLinuxCncLineLimit - fixed + extra;
    while (job.programDir.size() < wanted) {
      job.programDir += '/';
      job.programDir += std::string(std::min<std::size_t>(60, wanted - job.programDir.size()), 'd');
    }
    if (job.programDir.back() == '/') job.programDir += 'd';
    ASSERT_EQ(job.programDir.size(), wanted);
    std::filesystem::create_directories(job.programDir);
    const std::string target = JoinPath(job.programDir, "lid_MAP.nc");
    const CommandOutcome outcome = ui.Show(MapCommand(job, extent, ui.pathText, ui));
    if (extra == 0) {
      ASSERT_TRUE(outcome.succeeded) << ui.messages.back();
      const std::vector<std::string> lines = SplitLines(ReadFileBytes(target));
      std::vector<std::size_t> opened;
      for (const std::string& line : lines) {
        if (line.starts_with("(LOGOPEN,")) opened.push_back(line.size() + kTextLineEnd.size());
      }
      EXPECT_EQ(opened, (std::vector<std::size_t>{kLinuxCncLineLimit - 7, kLinuxCncLineLimit}));
      continue;
    }
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(ui.messages.back(),
              "Map File Creation Failed.\nLinuxCNC cannot write its log to " +
                  JoinPath(job.programDir, "scan.csv") + ": its line (LOGOPEN,...) would be " +
                  std::to_string(kLinuxCncLineLimit - 7 + extra) +
                  " characters with its line end, and LinuxCNC reads lines of at most 253 "
                  "(\"Command too long\"). LinuxCNC opens a relative name in its own "
                  "configuration folder, not the program folder, so the path cannot be "
                  "shortened that way: move the program folder to a shorter path.");
    EXPECT_FALSE(FileExists(target));
  }
}

TEST_F(G38MapCommandTest, RefusalsNameWhatRefusedThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string gone = dir.File("gone.nc");
  struct Case {
    const char* name;
    const char* program;  // the operator's program, at the path text unless changed
    std::function<void(JobSettings&, std::string&)> change;
    std::string reason;  // the message's second line
  };
  const Case cases[] = {
      {"depth zero", "G21\n", [](JobSettings& j, std::string&) { j.probeDepth = 0; },
       "Probe Depth must be above 0 (it is 0.0000)."},
      {"feed negative", "G21\n", [](JobSettings& j, std::string&) { j.probeFeed = -5; },
       "Probe Feed must be above 0 (it is -5.0000)."},
      {"depth not a number", "G21\n", [nan](JobSettings& j, std::string&) { j.probeDepth = nan; },
       "Probe Depth must be above 0 (it is not a number)."},
      {"program unreadable", "G21\n", [&gone](JobSettings&, std::string& path) { path = gone; },
       "Cannot read the program for its units (G20/G21): " + gone + ": No such file or directory"},
      {"no controller of that number", "G21\n",
       [](JobSettings& j, std::string&) { j.controller = ControllerSetting::FromStored(7); },
       "The controller setting (CTRL=7) names no controller: 0 probe cycle, 1 LinuxCNC, 2 "
       "grbl."},
      // The seek's overtravel and the latch, judged at the acceleration a file assumes.
      {"seek feed above its cap", "G21\n", [](JobSettings& j, std::string&) { j.seekFeed = 90; },
       "Seek Feed 90.0000 mm/min runs on 0.1125 mm past the touch before it stops (at a Z "
       "acceleration of 10.0 mm/s^2, assumed for a program file (grbl's default $122, below "
       "what machines are set to)): more than the 0.0500 mm a probe that is the cutting bit "
       "itself bears. The seek feed is at most 60.0000 mm/min."},
      {"an inch program's seek above its cap", "G20\n",
       [](JobSettings& j, std::string&) {
         j.sizesUnits = LengthUnits::kInches;
         j.probeClearance = 0.1;
         j.probeDepth = 0.2;
         j.probeFeed = 1;
         j.seekFeed = 2.5;
         j.latchDistance = 0.01;
       },
       "Seek Feed 2.5000 inch/min runs on 0.0022 inch past the touch before it stops (at a Z "
       "acceleration of 10.0 mm/s^2, assumed for a program file (grbl's default $122, below "
       "what machines are set to)): more than the 0.0020 inch a probe that is the cutting bit "
       "itself bears. The seek feed is at most 2.3622 inch/min."},
      {"latch too short for the seek", "G21\n",
       [](JobSettings& j, std::string&) {
         j.seekFeed = 50;
         j.latchDistance = 0.1;
       },
       "Latch 0.1000 mm is too short for Seek Feed 50.0000 mm/min: the seek stops 0.0347 mm past "
       "the touch (at a Z acceleration of 10.0 mm/s^2, assumed for a program file (grbl's "
       "default $122, below what machines are set to)), and the slow touch must start at least "
       "twice that above it, so the latch is at least 0.1042 mm. Lengthen the latch or lower the "
       "seek feed."},
      {"seek feed zero", "G21\n", [](JobSettings& j, std::string&) { j.seekFeed = 0; },
       "Seek Feed must be above 0 (it is 0.0000); --single-touch probes each point with one slow "
       "touch instead."},
      {"rapid rate zero", "G21\n", [](JobSettings& j, std::string&) { j.rapidRate = 0; },
       "Rapid Rate must be above 0 (it is 0.0000): the machine time of the probing program is "
       "told from it."},
      {"units setting out of range", "G0 X1\n",
       [](JobSettings& j, std::string&) { j.probeUnits = UnitsSetting::FromStored(3); },
       "The program states no G20 or G21, and the units setting (PUNT=3) is neither 0 (mm) "
       "nor 1 (inch)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings changed = job;
    FakeUi refusing;
    refusing.pathText = ui.pathText;
    WriteFileBytes(ui.pathText, c.program);
    c.change(changed, refusing.pathText);
    EXPECT_FALSE(refusing.Show(MapCommand(changed, extent, refusing.pathText, refusing)).succeeded);
    EXPECT_EQ(refusing.messages,
              std::vector<std::string>{"Map File Creation Failed.\n" + c.reason});
    EXPECT_FALSE(FileExists(Output()));
  }
}

TEST_F(G38MapCommandTest, AreaRefusalsAndTheQuestionStayForEveryController) {
  for (int controller = 0; controller < kProbeControllerCount; ++controller) {
    SCOPED_TRACE(controller);
    job.controller = static_cast<ProbeController>(controller);
    job.yStart = 6;  // a cut reaches beyond the area: the question
    FakeUi declining;
    declining.pathText = ui.pathText;
    EXPECT_FALSE(declining.Show(MapCommand(job, extent, declining.pathText, declining)).succeeded);
    EXPECT_EQ(declining.questions, std::vector<Question>{Question::kMapAnyway});
    EXPECT_EQ(declining.MessageTexts(), std::vector<std::string>{"Map File Creation Failed."});
    job.yStart = 40;  // above the end: refused without a question
    FakeUi refused;
    refused.pathText = ui.pathText;
    EXPECT_FALSE(refused.Show(MapCommand(job, extent, refused.pathText, refused)).succeeded);
    EXPECT_TRUE(refused.questions.empty());
    EXPECT_EQ(refused.MessageTexts(), std::vector<std::string>{"Map File Creation Failed."});
    EXPECT_EQ(refused.Reasons(),
              std::vector<std::string>{"the start Y 40.0000 is not below the end Y 35.0000"});
    EXPECT_FALSE(FileExists(Output()));
    job.yStart = 5;
  }
  // The probe cycle's program needs no depth or feed: it is written as ever.
  job.controller = ProbeController::kCycle;
  job.probeDepth = 0;
  job.probeFeed = 0;
  job.probeClearance = 2;
  job.probeCalibration = 1;
  ASSERT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
  EXPECT_EQ(ReadFileBytes(Output()),
            ReadFileBytes(ORVANE_TEST_DATA_DIR "/probe/probe_program_4x4.tap"));
}

}  // namespace
}  // namespace orvane
