/*
 * Runs MapCommand against a temporary program folder and a FakeUi that supplies the path text and
 * the answers, then reads back the files and what the operator was told. The fixture holds the
 * worked example's job; a test changes a setting or the path, runs the command through ui.Show and
 * checks the probing program, its scan.rec record or the messages. The grid tests skip the command
 * and format the program straight from ProbeWalk.
 */
#include "commands/MapCommand.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "probing/CycleProbeProgram.h"
#include "support/FakeUi.h"
#include "support/LidJob.h"
#include "support/SerpentineCheck.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::FileExists;
using testing::MakeLidJob;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Planted before each area case: a refused map must leave both as they are, a written one must
// replace both. The old record's second line is units=, where a new one here has area=, so the two
// cannot be confused.
constexpr const char* kOldProgram = "G0X1Y1\n";
constexpr const char* kOldRecord = "orvane-map-record=1\nunits=mm\n";

// The names directly in `dir`, sorted because directory_iterator gives them in no set order. Tests
// compare the whole list, so a leftover temporary file fails them; files inside a subfolder are
// not listed.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The worked example: a 4 x 4 grid over 10..40 by 5..35, the probe 1.5 right of and 2
// behind the spindle, its area the G-code's extent.
class MapCommandTest : public ::testing::Test {
 protected:
  // `dir` must be declared before `job`: members are built in declaration order, and the job takes
  // its folder from dir.path(). The command takes only "lid" and ".tap" from the path text; the
  // output goes to the job's folder.
  MapCommandTest() : job(MakeLidJob(dir.path())) { ui.pathText = "/jobs/lid.tap"; }

  std::string Output() const { return dir.File("lid_MAP.tap"); }

  TempDir dir;
  JobSettings job;
  ProgramExtent extent = testing::LidExtent();
  FakeUi ui;
};

TEST_F(MapCommandTest, WritesTheWorkedExample) {
  const auto now = std::chrono::sys_days{std::chrono::year{2025} / 3 / 1} + std::chrono::hours{14} +
                   std::chrono::minutes{5} + std::chrono::seconds{9};
  const CommandOutcome outcome = ui.Show(MapCommand(job, extent, ui.pathText, ui, now));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.writtenFile, Output());
  // Written in the program folder: named relative to it on the status line, in full on the
  // command line's last line.
  EXPECT_EQ(outcome.status, "Wrote lid_MAP.tap: 16 probe points");
  EXPECT_EQ(outcome.written, "probing program written to " + Output());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(ReadFileBytes(Output()),
            ReadFileBytes(ORVANE_TEST_DATA_DIR "/probe/probe_program_4x4.tap"));
  EXPECT_EQ(DirectoryEntries(dir.path()), (std::vector<std::string>{"lid_MAP.tap", "scan.rec"}));
  // The map it will get. The probe cycle's program states no units; the program's own are
  // not known here (the path names no file), so the record leaves them out.
  EXPECT_EQ(ReadFileBytes(dir.File("scan.rec")),
            "orvane-map-record=1\n"
            "area=10.0000,5.0000,40.0000,35.0000\n"
            "points=4,4\n"
            "probe-offset=1.5000,-2.0000\n"
            "calibration=1.0000\n"
            "clearance=2.0000\n"
            "controller=cycle\n"
            "sizes=as set\n"
            "probing-program=" +
                Output() +
                "\n"
                "written=2025-03-01T14:05:09Z\n");
}

TEST_F(MapCommandTest, FullGridVisitsEveryPointOnceAndEndsAtTheFirstRow) {
  job.xPoints = 200;
  job.yPoints = 200;
  std::string program = FormatProbeProgram(job, ProbeWalk(job));
  // Two lines for each of the 200 x 200 points make 80000, with 4 lines before them and 3 after.
  // The A count works because the letter stands once in each probe cycle and nowhere else.
  EXPECT_EQ(std::count(program.begin(), program.end(), '\n'), 80007);
  EXPECT_EQ(std::count(program.begin(), program.end(), 'A'), 40000);
  std::size_t firstProbe = program.find("L83");
  EXPECT_EQ(program.substr(firstProbe, 20), "L83X8.5000Y7.0000A0\n");
  // In L83X8.5000Y7.0000A0 the A0 starts at index 17. The next search starts one further on and
  // must find nothing, as only the first probe has A0.
  EXPECT_EQ(program.find("A0"), firstProbe + 17);
  EXPECT_EQ(program.find("A0", firstProbe + 18), std::string::npos);
  // The last probe: the last column, run downward, at the first row.
  const std::string ending = "L83X38.5000Y7.0000A1\nG53Z0\nL20\nG0X10.0000Y5.0000\n";
  ASSERT_GE(program.size(), ending.size());
  EXPECT_EQ(program.substr(program.size() - ending.size()), ending);
}

// Any count from 2 to 200 a side; with an odd count of columns the last one runs upward.
TEST_F(MapCommandTest, GridsOfAnyCountAreWalkedColumnByColumn) {
  struct Case {
    int xPoints, yPoints;
    const char* lastProbe;  // the last probe line, the spindle offset from its grid point
  };
  // The spindle's place is the grid point less the offset: X 40 - 1.5 = 38.5 in the last column, Y
  // 5 + 2 = 7 at the first row and 35 + 2 = 37 at the last. So 3 columns end at Y37 and 10 columns
  // at Y7.
  const Case cases[] = {
      {2, 2, "L83X38.5000Y7.0000A1"},    {3, 5, "L83X38.5000Y37.0000A1"},
      {7, 3, "L83X38.5000Y37.0000A1"},   {5, 200, "L83X38.5000Y37.0000A1"},
      {199, 2, "L83X38.5000Y37.0000A1"}, {10, 9, "L83X38.5000Y7.0000A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xPoints) + " x " + std::to_string(c.yPoints));
    job.xPoints = c.xPoints;
    job.yPoints = c.yPoints;
    const std::vector<std::string> lines =
        testing::SplitLines(FormatProbeProgram(job, ProbeWalk(job)));
    const std::size_t points = static_cast<std::size_t>(c.xPoints) * c.yPoints;
    // 4 opening lines, a pair for each point and 3 closing lines: 2 x 2 gives 15. This has to be
    // asserted first, since the loop indexes the lines unchecked.
    ASSERT_EQ(lines.size(), 4 + 2 * points + 3);
    std::vector<testing::ProbedAt> probed;
    for (std::size_t n = 4; n < 4 + 2 * points; n += 2) {
      // The rapid over the point, then the probe cycle there: A0 only at the first.
      const std::string at = lines[n].substr(2);
      ASSERT_EQ(lines[n], "G0" + at);
      ASSERT_EQ(lines[n + 1], "L83" + at + (n == 4 ? "A0" : "A1"));
      const std::size_t y = at.find('Y');
      // For X8.5000Y7.0000 the Y is at index 7, so X is the 6 characters from index 1 and Y the
      // text from index 8.
      probed.push_back({ParseDecimal(at.substr(1, y - 1)), ParseDecimal(at.substr(y + 1))});
    }
    // Positions are written with four decimals, so rounding may move each by up to half a unit of
    // the last, 0.00005. An empty text means no fault.
    EXPECT_EQ(testing::SerpentineFault(job, probed, 0.5e-4), "");
    EXPECT_EQ(lines[4 + 2 * points - 1], c.lastProbe);
    EXPECT_EQ(lines.back(), "G0X10.0000Y5.0000");
  }
}

TEST_F(MapCommandTest, AreaCheckComesBeforeTheOutputIsTouched) {
  const std::string kDeclined =
      "the cuts reach X 10.0000 to 40.0000, Y 5.0000 to 35.0000, beyond the probe area X "
      "10.0000 to 40.0000, Y 6.0000 to 35.0000, and \"Map anyway?\" was not answered Yes";
  // A start of -kUnset, an end of kUnset and an end of 2e6 all give this refusal below, so the
  // unset test takes in a range, not one exact value.
  const std::string kUnsetArea = "the probe area is not set";
  struct Case {
    const char* name;
    std::function<void(JobSettings&, ProgramExtent&)> change;
    // What the operator would reply; `asks` says whether the question is put at all. Cases refused
    // for a reversed, empty or unset area have Yes ready, to show that it does not get past them.
    bool answer;
    bool asks;
    std::string refusal;  // empty: the program is written
  };
  const Case cases[] = {
      {"area equal to the extent", [](JobSettings&, ProgramExtent&) {}, false, false, ""},
      {"area around the cuts", [](JobSettings& j, ProgramExtent&) { j.yStart = 4; }, false, false,
       ""},
      {"rapids beyond the area",
       [](JobSettings&, ProgramExtent& e) {
         // min and max take in rapids too; the check goes by the cuts' own corners, so moving
         // these two raises no question.
         e.min.x = 0;
         e.max.y = 50;
       },
       false, false, ""},
      {"cuts within 0.001 of the area", [](JobSettings& j, ProgramExtent&) { j.xEnd = 40.0009; },
       false, false, ""},
      {"a cut exactly 0.001 beyond the area",
       [](JobSettings& j, ProgramExtent& e) {
         // With the cut at 0 the distance is the double 0.001 itself; a subtraction such as 10.001
         // - 10 would bring in rounding and blur the limit.
         e.cutMin.x = 0;
         j.xStart = 0.001;
       },
       false, false, ""},
      {"a cut just over 0.001 beyond the area",
       [](JobSettings& j, ProgramExtent& e) {
         e.cutMin.x = 0;
         // The next double above 0.001, so the smallest step past the limit already asks. The
         // refusal still shows X 0.0010, as it prints four decimals.
         j.xStart = std::nextafter(0.001, 1.0);
       },
       false, true,
       "the cuts reach X 0.0000 to 40.0000, Y 5.0000 to 35.0000, beyond the probe area X 0.0010 "
       "to 40.0000, Y 5.0000 to 35.0000, and \"Map anyway?\" was not answered Yes"},
      {"a cut beyond, answered No", [](JobSettings& j, ProgramExtent&) { j.yStart = 6; }, false,
       true, kDeclined},
      {"a program not scanned", [](JobSettings&, ProgramExtent& e) { e = ProgramExtent{}; }, false,
       true,
       "the program was not scanned, so its cuts may lie beyond the probe area X 10.0000 to "
       "40.0000, Y 5.0000 to 35.0000, and \"Map anyway?\" was not answered Yes"},
      {"a cut beyond, answered Yes", [](JobSettings& j, ProgramExtent&) { j.yStart = 6; }, true,
       true, ""},
      {"start equal to end in X", [](JobSettings& j, ProgramExtent&) { j.xStart = j.xEnd; }, true,
       false, "the start X 40.0000 is not below the end X 40.0000"},
      {"start above end in Y", [](JobSettings& j, ProgramExtent&) { j.yStart = 36; }, true, false,
       "the start Y 36.0000 is not below the end Y 35.0000"},
      {"start at minus the unset value", [](JobSettings& j, ProgramExtent&) { j.xStart = -kUnset; },
       true, false, kUnsetArea},
      {"end unset", [](JobSettings& j, ProgramExtent&) { j.yEnd = kUnset; }, true, false,
       kUnsetArea},
      {"end beyond the unset value", [](JobSettings& j, ProgramExtent&) { j.xEnd = 2e6; }, true,
       false, kUnsetArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings changed = MakeStartJob(dir.path());
    changed.xStart = job.xStart;
    changed.yStart = job.yStart;
    changed.xEnd = job.xEnd;
    changed.yEnd = job.yEnd;
    // A start job has AutoRun on, which would put the output in a subfolder, away from the old
    // program planted below.
    changed.autoRun = false;
    ProgramExtent changedExtent = extent;
    c.change(changed, changedExtent);
    FakeUi answering;
    answering.pathText = ui.pathText;
    answering.answers[Question::kMapAnyway] = c.answer;
    WriteFileBytes(Output(), kOldProgram);
    WriteFileBytes(dir.File("scan.rec"), kOldRecord);

    const bool writes = c.refusal.empty();
    EXPECT_EQ(
        answering.Show(MapCommand(changed, changedExtent, answering.pathText, answering)).succeeded,
        writes);

    EXPECT_EQ(answering.questions,
              c.asks ? std::vector<Question>{Question::kMapAnyway} : std::vector<Question>{});
    if (writes) {
      EXPECT_TRUE(answering.messages.empty());
      EXPECT_EQ(ReadFileBytes(Output()), FormatProbeProgram(changed, ProbeWalk(changed)));
      EXPECT_TRUE(ReadFileBytes(dir.File("scan.rec")).starts_with("orvane-map-record=1\narea="));
    } else {
      EXPECT_EQ(answering.MessageTexts(), std::vector<std::string>{"Map File Creation Failed."});
      EXPECT_EQ(answering.Reasons(), std::vector<std::string>{c.refusal});
      EXPECT_EQ(ReadFileBytes(Output()), kOldProgram);
      // The record stays the earlier map's.
      EXPECT_EQ(ReadFileBytes(dir.File("scan.rec")), kOldRecord);
    }
    EXPECT_EQ(DirectoryEntries(dir.path()), (std::vector<std::string>{"lid_MAP.tap", "scan.rec"}));
  }
}

// AutoRun is on and its folder missing, so a command that made the folder before it checked the
// area would show up in the listing.
TEST_F(MapCommandTest, RefusedProgramCreatesNoFile) {
  job.xEnd = job.xStart;
  job.autoRun = true;
  EXPECT_FALSE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Map File Creation Failed."});
  // Not even the AutoRun folder.
  EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
}

TEST_F(MapCommandTest, NumbersThatOverflowedRefuseTheProgram) {
  // A settings value such as 1e999 reads as infinity; the controller cannot read "inf".
  const double inf = std::numeric_limits<double>::infinity();
  // Ordered comparisons with NaN are false, so a test such as start >= end would let a NaN corner
  // through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double JobSettings::*field;
    double value;
  };
  const Case cases[] = {
      {"infinite offset", &JobSettings::xOffset, -inf},
      {"infinite calibration", &JobSettings::probeCalibration, inf},
      {"approach height overflows", &JobSettings::probeClearance, 1.7e308},
      {"NaN area corner", &JobSettings::yEnd, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings bad = job;
    bad.*c.field = c.value;
    // Both values are finite, but their sum, 3.4e308, is above the largest double, about 1.8e308.
    // This case is about a result that overflows, not an infinite setting.
    if (c.field == &JobSettings::probeClearance) bad.probeCalibration = 1.7e308;
    ui.messages.clear();
    EXPECT_FALSE(ui.Show(MapCommand(bad, extent, ui.pathText, ui)).succeeded);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Map File Creation Failed."});
    EXPECT_TRUE(DirectoryEntries(dir.path()).empty());
  }
}

TEST_F(MapCommandTest, PathTextProblems) {
  // In /cam/jobs.old/lid the last "/" before the last "." is the one after cam, so the stem is
  // "jobs" and the extension kept is ".old/lid"; _MAP goes between them.
  const std::string jobsMap = dir.File("jobs_MAP.old/lid");
  struct Case {
    const char* name;
    std::string pathText;
    int autoRun;
    std::vector<std::string> messages;  // each its text and what failed
    std::vector<std::string> entries;   // of the program folder afterwards
  };
  const Case cases[] = {
      {"empty path: silently nothing", "", 0, {}, {}},
      {"no folder",
       "part.tap",
       0,
       {"Input File Name Invalid.\npart.tap: no \"/\" before the last \".\""},
       {}},
      {"no dot",
       "/jobs/lid",
       0,
       {"Input File Name Invalid.\n/jobs/lid: no \".\" in the path, so no extension to keep"},
       {}},
      // The last dot is in the folder: the output would be jobs_MAP.old/lid, a file in a
      // folder that does not exist.
      {"dot in the folder only",
       "/cam/jobs.old/lid",
       0,
       {"Map File Creation Failed.\n" + jobsMap + ": No such file or directory"},
       {}},
      {"AutoRun folder missing: made", "/jobs/lid.tap", 1, {}, {"AutoRun", "scan.rec"}},
      {"empty file name", "/jobs/.tap", 0, {}, {"_MAP.tap", "scan.rec"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These three leave the folder empty for the next case. remove_all accepts a missing name, so
    // the first case needs no exception.
    std::filesystem::remove_all(dir.File("AutoRun"));
    std::filesystem::remove_all(dir.File("_MAP.tap"));
    std::filesystem::remove_all(dir.File("scan.rec"));
    ui.pathText = c.pathText;
    ui.messages.clear();
    job.autoRun = SwitchSetting::FromStored(c.autoRun);
    // The empty path is the one case that neither succeeds nor says anything, so success cannot be
    // read from the messages alone.
    EXPECT_EQ(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded,
              c.messages.empty() && !c.pathText.empty());
    EXPECT_EQ(ui.messages, c.messages);
    // With AutoRun on, the program goes into the subfolder but scan.rec stays in the program
    // folder. A map that failed leaves no record.
    EXPECT_EQ(DirectoryEntries(dir.path()), c.entries);
  }
}

TEST_F(MapCommandTest, WritesIntoTheAutoRunFolder) {
  // Made when missing: a new program folder used to fail with "Map File Creation Failed.".
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "existing folder" : "missing folder");
    // Removed on each pass, so that the second starts without the folder and cannot pass on the
    // first one's output.
    std::filesystem::remove_all(dir.File("AutoRun"));
    if (existing) std::filesystem::create_directory(dir.File("AutoRun"));
    job.autoRun = true;
    EXPECT_TRUE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("AutoRun/lid_MAP.tap")),
              FormatProbeProgram(job, ProbeWalk(job)));
  }
}

TEST_F(MapCommandTest, AutoRunThatIsAFileIsNamed) {
  // A file in the folder's place: the reason has to name AutoRun, not the program that was to go
  // into it.
  WriteFileBytes(dir.File("AutoRun"), "not a folder\n");
  job.autoRun = true;
  EXPECT_FALSE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Map File Creation Failed.\n" +
                                                  dir.File("AutoRun") + ": Not a directory"});
}

// An output that cannot replace the target (here a folder of that name, which the rename
// fails on) is reported and leaves the target as it was.
TEST_F(MapCommandTest, FailedReplaceKeepsTheEarlierOutput) {
  std::filesystem::create_directory(Output());
  // A file inside shows whether the folder was emptied or made anew, which its name in the listing
  // would not.
  WriteFileBytes(Output() + "/keep.txt", "kept\n");
  EXPECT_FALSE(ui.Show(MapCommand(job, extent, ui.pathText, ui)).succeeded);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Map File Creation Failed.\n" + Output() +
                                                  ": Is a directory"});
  EXPECT_EQ(ReadFileBytes(Output() + "/keep.txt"), "kept\n");
  // Neither a temporary file nor a scan.rec: no record is left for a program that was not written.
  EXPECT_EQ(DirectoryEntries(dir.path()), std::vector<std::string>{"lid_MAP.tap"});
}

}  // namespace
}  // namespace orvane
