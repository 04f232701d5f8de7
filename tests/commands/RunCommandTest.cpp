#include "commands/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/StatusText.h"
#include "support/FakeUi.h"
#include "support/LidJob.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane {
namespace {

// What Run says of a scan.csv without the record Map writes beside it.
constexpr std::string_view kNoRecord =
    "no record of the probe map (scan.rec) was found: scan.csv read with the job's grid and "
    "offsets, in the program's units";

using testing::FakeUi;
using testing::FileExists;
using testing::MakeLidJob;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr const char* kCsvFileError = "CSV File Error.";
constexpr const char* kOldRunProgram = "G0 X1 Y1\n";

TEST(ProbeResultLineTest, ReadsThreeFields) {
  struct Case {
    const char* name;
    const char* line;
    std::optional<Point3> expected;
    const char* problem;  // when there is no point
  };
  const Case cases[] = {
      {"two fields only", "1,2\n", std::nullopt, "field 3 is missing"},
      {"empty field skipped", "1,,2,3\n", Point3{1, 2, 3}, ""},
      {"fourth field ignored", "1,2,3,9\n", Point3{1, 2, 3}, ""},
      {"line feed only", "\n", std::nullopt, "field 2 is missing"},
      {"leading commas skipped", ",,12.5,7.25,-0.3\n", Point3{12.5, 7.25, -0.3}, ""},
      {"blanks and exponents", " -1.5e1, 2 , 3E-1\n", Point3{-15, 2, 0.3}, ""},
      {"text after a number", "1mm,2mm,3mm\n", Point3{1, 2, 3}, ""},
      // Only a 255-character read can end in a comma without a line feed.
      {"nothing after the second comma", "1,2,", std::nullopt, "field 3 is missing"},
      {"commas only", ",,,\n", std::nullopt, "field 2 is missing"},
      {"nothing at all", "", std::nullopt, "field 1 is missing"},
      // Read as 0, these were taken for a point at the origin or a height of 0.
      {"no numbers", "a,b,c\n", std::nullopt, "field 1 is not a number"},
      {"second field no number", "1,-,3\n", std::nullopt, "field 2 is not a number"},
      {"empty third field", "1,2,\n", std::nullopt, "field 3 is not a number"},
      {"third field after an empty one", "1,2,,5\n", std::nullopt, "field 3 is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    std::optional<Point3> got = ParseProbeResultLine(c.line, &problem);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->x, c.expected->x);
      EXPECT_EQ(got->y, c.expected->y);
      EXPECT_EQ(got->z, c.expected->z);
    } else {
      EXPECT_EQ(problem, c.problem);
    }
  }
}

// The grid point that line k of scan.csv measures on the fixture's 4 x 4 grid: columns at
// X 10, 20, 30, 40 and rows at Y 5 .. 35, up the even columns and down the odd ones.
Point3 GridPointOf(int k) {
  const int column = k / 4;
  const int row = column % 2 == 0 ? k % 4 : 3 - k % 4;
  return {10.0 + 10 * column, 5.0 + 10 * row, 0};
}

// Line k of scan.csv reports where the probe stood (the grid point less the probe offset
// (1.5, -2)) and the height -k: the grid point that took it stores (x, y, -k - 1).
std::string ResultLine(int k) {
  const Point3 grid = GridPointOf(k % 16);
  return FormatFixed(grid.x - 1.5, 4) + "," + FormatFixed(grid.y + 2, 4) + "," +
         std::to_string(-k) + "\n";
}

std::string ResultLines(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += ResultLine(k);
  return text;
}

std::string WithLine(int k, const std::string& line) {
  std::string text = ResultLines(16);
  text.replace(text.find(ResultLine(k)), ResultLine(k).size(), line);
  return text;
}

// Line of scan.csv that lands on (xi, yi) of a grid of `rows` rows: up the even columns,
// down the odd ones.
int LineFor(int xi, int yi, int rows) { return xi * rows + (xi % 2 == 0 ? yi : rows - 1 - yi); }

// A 4 x 4 grid over 10..40 by 5..35, probe offset (1.5, -2), calibration 1, with a
// program lid.tap whose extent is the probe area.
class RunCommandTest : public ::testing::Test {
 protected:
  RunCommandTest() : job(MakeLidJob(dir.path())) {
    WriteFileBytes(Input(), "G0 X10 Y5\nG1 Z-1\nG1 X40 Y35\nX30 Y20\nG0 Z0\n");
    ui.pathText = Input();
    // The results here are numbered lines, not a surface: Run's doubts about them are
    // answered Yes, and asked about in the command line's tests.
    ui.acceptScan = true;
  }

  std::string Input() const { return dir.File("lid.tap"); }
  std::string Output() const { return dir.File("lid_RUN.tap"); }
  void WriteScan(const std::string& text) { WriteFileBytes(dir.File("scan.csv"), text); }

  // DRAWMD.TMP set to what no Run writes, and no surface kept from an earlier Run.
  void MarkState() {
    surface = nullptr;
    WriteFileBytes(dir.File("DRAWMD.TMP"), "old");
  }

  // Run, keeping the surface it hands back.
  CommandOutcome RunJob() {
    CommandOutcome outcome = ui.Show(RunCommand(job, extent, ui.pathText, ui, segments));
    surface = outcome.surface;
    return outcome;
  }

  // The points of the surface Run read that no result line fills hold nothing.
  void ExpectMarkedGridOutside(int lines) {
    ASSERT_NE(surface, nullptr);
    for (int xi = 0; xi < ProbeGrid::kMaxPoints; ++xi) {
      for (int yi = 0; yi < ProbeGrid::kMaxPoints; ++yi) {
        bool filled = xi < job.xPoints && yi < job.yPoints && LineFor(xi, yi, job.yPoints) < lines;
        if (filled) continue;
        const Point3& p = surface->grid.at(xi, yi);
        ASSERT_TRUE(p.x == 0 && p.y == 0 && p.z == 0) << "point " << xi << ", " << yi;
      }
    }
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  JobSettings job;
  ProgramExtent extent = testing::LidExtent();
  FakeUi ui;
  SegmentWriter segments;
  std::shared_ptr<const ProbedSurface> surface;  // what the last RunJob() handed back
};

TEST_F(RunCommandTest, FillsTheGridInProbingOrderAndWritesTheProbePoints) {
  // Line 12 opens the last column, at its top row (40, 35). Reported as (38.6, 36.95, -0.3),
  // a little off the commanded (38.5, 37), it is stored as measured: (40.1, 34.95, -1.3),
  // the offsets added and the calibration taken off.
  WriteScan(WithLine(12, "38.6,36.95,-0.3\n"));
  MarkState();
  ui.pathText = "";

  CommandOutcome outcome = RunJob();

  EXPECT_FALSE(outcome.succeeded);  // stopped after the probe points
  ASSERT_NE(surface, nullptr);      // the results read, handed back all the same
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Input File Name Invalid."});
  EXPECT_EQ(ui.Reasons(), std::vector<std::string>{"the path is empty"});
  for (int xi = 0; xi < 4; ++xi) {
    for (int yi = 0; yi < 4; ++yi) {
      SCOPED_TRACE("point " + std::to_string(xi) + ", " + std::to_string(yi));
      int k = LineFor(xi, yi, 4);
      const Point3& p = surface->grid.at(xi, yi);
      if (k == 12) {
        EXPECT_EQ(xi, 3);
        EXPECT_EQ(yi, 3);
        EXPECT_DOUBLE_EQ(p.x, 40.1);
        EXPECT_DOUBLE_EQ(p.y, 34.95);
        EXPECT_DOUBLE_EQ(p.z, -1.3);
      } else {
        EXPECT_EQ(p.x, 10.0 + 10 * xi);
        EXPECT_EQ(p.y, 5.0 + 10 * yi);
        EXPECT_EQ(p.z, -k - 1.0);
      }
    }
  }
  ExpectMarkedGridOutside(16);
  EXPECT_EQ(surface->zMax, -1.0);   // line 0
  EXPECT_EQ(surface->zMin, -16.0);  // line 15

  // Column by column, rows rising; each piece from 0 up to the height the probe reported.
  SegmentData probePoints;
  ASSERT_TRUE(LoadSegmentFile(dir.File("DRAWMD.TMP"), probePoints));
  const SegmentHeader& h = probePoints.header;
  EXPECT_EQ(std::vector<float>({h.minX, h.minY, h.minZ, h.maxX, h.maxY, h.maxZ}),
            std::vector<float>({10, 5, -16, 40, 35, -1}));
  ASSERT_EQ(probePoints.records.size(), 16u);
  for (int r = 0; r < 16; ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const SegmentRecord& s = probePoints.records[static_cast<std::size_t>(r)];
    const Point3& p = surface->grid.at(r / 4, r % 4);
    EXPECT_EQ(std::vector<float>({s.x1, s.y1, s.z1, s.x2, s.y2, s.z2}),
              std::vector<float>({static_cast<float>(p.x), static_cast<float>(p.y), 0,
                                  static_cast<float>(p.x), static_cast<float>(p.y),
                                  static_cast<float>(1 + p.z)}));
  }
  // Line 12's piece: from (40.1, 34.95, 0) up to the reported -0.3.
  EXPECT_FLOAT_EQ(probePoints.records[15].z2, -0.3f);
}

// Grids of any count: each line lands on the grid point the walk probed at it, the
// last one at the top of the last column when the count of columns is odd.
TEST_F(RunCommandTest, GridsOfAnyCountAreFilledInTheWalksOrder) {
  for (const auto& [columns, rows] :
       {std::pair{3, 5}, std::pair{2, 2}, std::pair{5, 2}, std::pair{2, 7}, std::pair{7, 200}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    job.xPoints = columns;
    job.yPoints = rows;
    const double dx = 30.0 / (columns - 1);
    const double dy = 30.0 / (rows - 1);
    std::vector<std::string> lines(static_cast<std::size_t>(columns * rows));
    for (int xi = 0; xi < columns; ++xi) {
      for (int yi = 0; yi < rows; ++yi) {
        const int k = LineFor(xi, yi, rows);
        lines[static_cast<std::size_t>(k)] = FormatFixed(10 + xi * dx - 1.5, 4) + "," +
                                             FormatFixed(5 + yi * dy + 2, 4) + "," +
                                             std::to_string(-k) + "\n";
      }
    }
    std::string text;
    for (const std::string& line : lines) text += line;
    WriteScan(text);
    MarkState();
    ASSERT_TRUE(RunJob().succeeded) << ui.messages.front();

    const int lastColumn = columns - 1;
    const int lastRow = columns % 2 == 1 ? rows - 1 : 0;
    EXPECT_EQ(LineFor(lastColumn, lastRow, rows), columns * rows - 1);
    for (int xi = 0; xi < columns; ++xi) {
      for (int yi = 0; yi < rows; ++yi) {
        const Point3& p = surface->grid.at(xi, yi);
        ASSERT_NEAR(p.x, 10 + xi * dx, 1e-4) << xi << ", " << yi;
        ASSERT_NEAR(p.y, 5 + yi * dy, 1e-4) << xi << ", " << yi;
        ASSERT_EQ(p.z, -LineFor(xi, yi, rows) - 1.0) << xi << ", " << yi;
      }
    }
    ExpectMarkedGridOutside(columns * rows);
    SegmentData probePoints;
    ASSERT_TRUE(LoadSegmentFile(dir.File("DRAWMD.TMP"), probePoints));
    ASSERT_EQ(probePoints.records.size(), static_cast<std::size_t>(columns * rows));
    // Column by column, rows rising: the last record is the last column's top.
    EXPECT_FLOAT_EQ(probePoints.records.back().x1, 40.0f);
    EXPECT_FLOAT_EQ(probePoints.records.back().y1, 35.0f);
  }
}

TEST_F(RunCommandTest, ResultFilesThatAreRead) {
  struct Case {
    const char* name;
    std::string scan;
  };
  const Case cases[] = {
      {"sixteen lines", ResultLines(16)},
      {"CR LF line ends",
       [] {
         std::string text;
         for (int k = 0; k < 16; ++k) {
           std::string line = ResultLine(k);
           text += line.substr(0, line.size() - 1) + "\r\n";
         }
         return text;
       }()},
      // A file saved the old Mac way, with a CR alone ending each line.
      {"CR line ends",
       [] {
         std::string text = ResultLines(16);
         std::replace(text.begin(), text.end(), '\n', '\r');
         return text;
       }()},
      // Written by an editor that marks UTF-8 files so.
      {"a byte-order mark", "\xEF\xBB\xBF" + ResultLines(16)},
      {"a byte-order mark and CR LF", "\xEF\xBB\xBF" + ResultLines(15) + "38.5,7,-15\r\n"},
      // The blank lines that end a file are no results.
      {"a trailing blank line", ResultLines(16) + "\n"},
      {"trailing blank lines with blanks and CR LF", ResultLines(16) + " \r\n\t\r\n\r\n"},
      // Only reads that do not reach the end of the file count.
      {"a seventeenth line without a line feed is ignored", ResultLines(16) + "99,99,99"},
      // Up to half a grid spacing (5) off the grid point: (5, 0) for (10, 5).
      {"point measured off the grid", WithLine(0, "3.5,2,0\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScan(c.scan);
    MarkState();
    ui.messages.clear();
    ui.pathText = "";
    RunJob();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Input File Name Invalid."});
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->grid.at(3, 0).x, 40);
    EXPECT_EQ(surface->zMin, -16.0);
    ExpectMarkedGridOutside(16);
  }
}

// Failures while reading scan.csv hand back no surface and leave DRAWMD.TMP as it was: a
// result that is not the probing program's measurement must not reach the cut.
TEST_F(RunCommandTest, UnusableResultsChangeNothing) {
  const std::string scanPath = dir.File("scan.csv");
  // The grid's own points row by row: lines 1 to 4 agree with the walk, line 5 holds
  // (20, 5) where the walk probes (20, 35).
  std::string rowByRow;
  for (int xi = 0; xi < 4; ++xi) {
    for (int yi = 0; yi < 4; ++yi) {
      rowByRow +=
          FormatFixed(10 + 10 * xi - 1.5, 4) + "," + FormatFixed(5 + 10 * yi + 2, 4) + ",0\n";
    }
  }
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string message;
  };
  const Case cases[] = {
      {"no scan.csv", [] {}, "Can't Open SCAN.CSV.\n" + scanPath + ": No such file or directory"},
      {"scan.csv is a folder", [&] { std::filesystem::create_directory(scanPath); },
       "Can't Open SCAN.CSV.\n" + scanPath + ": Is a directory"},
      {"empty file", [this] { WriteScan(""); },
       "CSV File Error.\n" + scanPath + ": 0 result lines, but 4 x 4 points need 16"},
      {"fifteen lines", [this] { WriteScan(ResultLines(15)); },
       "CSV File Error.\n" + scanPath + ": 15 result lines, but 4 x 4 points need 16"},
      {"seventeen lines", [this] { WriteScan(ResultLines(17)); },
       "CSV File Error.\n" + scanPath +
           ": 17 result lines, but 4 x 4 points need 16; the first beyond them is line 17"},
      {"the sixteenth without a line feed", [this] { WriteScan(ResultLines(15) + "15,30,-15"); },
       "CSV File Error.\n" + scanPath + ": 15 result lines, but 4 x 4 points need 16"},
      // Blank lines before the last result are lines without theirs.
      {"a blank line before the last result",
       [this] { WriteScan(ResultLines(15) + "\n" + ResultLine(15)); },
       "CSV File Error.\nline 16: blank, where the result X,Y,Z of a grid point belongs; and " +
           scanPath + ": 17 result lines, but 4 x 4 points need 16"},
      {"a bad line in CR line ends",
       [this] {
         std::string text = WithLine(9, "28.5,9,oops\n");
         std::replace(text.begin(), text.end(), '\n', '\r');
         WriteScan(text);
       },
       "CSV File Error.\nline 10: field 3 is not a number"},
      // The first line that is not its grid point's result is named, with the count.
      {"point counts changed since Map",
       [this] {
         WriteScan(ResultLines(16));
         job.yPoints = 8;
       },
       "CSV File Error.\nline 2: the point X 10.0000 Y 15.0000 (with the probe offset) lies "
       "more than half a grid spacing from X 10.0000 Y 9.2857, the grid point probed at that "
       "line; and " +
           scanPath + ": 16 result lines, but 4 x 8 points need 32"},
      {"a line of no numbers among seventeen",
       [this] { WriteScan(WithLine(5, "a,b,c\n") + ResultLines(1)); },
       "CSV File Error.\nline 6: field 1 is not a number; and " + scanPath +
           ": 17 result lines, but 4 x 4 points need 16"},
      // Counts the point lists never give; the file matches them but the grid cannot.
      {"more rows than the grid holds",
       [this] {
         WriteScan(ResultLines(400));
         job.xPoints = 1;
         job.yPoints = 400;
       },
       "CSV File Error.\nthe grid holds at most 200 x 200 points, not 1 x 400"},
      // A blank line among the results is a line without its result; only blank lines
      // that end the file are none.
      {"blank line", [this] { WriteScan(WithLine(5, "\n")); },
       "CSV File Error.\nline 6: blank, where the result X,Y,Z of a grid point belongs"},
      {"no numbers", [this] { WriteScan(WithLine(5, "a,b,c\n")); },
       "CSV File Error.\nline 6: field 1 is not a number"},
      {"empty height", [this] { WriteScan(WithLine(15, "38.5,7,\n")); },
       "CSV File Error.\nline 16: field 3 is not a number"},
      // "1e999" reads as infinity: heights from it would reach the program as "inf".
      {"X too large", [this] { WriteScan(WithLine(5, "1e999,5,1\n")); },
       "CSV File Error.\nline 6: field 1 is too large for a number"},
      {"Y too large", [this] { WriteScan(WithLine(5, "5,-1e999,1\n")); },
       "CSV File Error.\nline 6: field 2 is too large for a number"},
      {"Z too large", [this] { WriteScan(WithLine(5, "18.5,27,1e999\n")); },
       "CSV File Error.\nline 6: field 3 is too large for a number"},
      {"rows in another order", [&] { WriteScan(rowByRow); },
       "CSV File Error.\nline 5: the point X 20.0000 Y 5.0000 (with the probe offset) lies more "
       "than half a grid spacing from X 20.0000 Y 35.0000, the grid point probed at that line"},
      {"just over half a spacing off", [this] { WriteScan(WithLine(1, "8.5,22.0001,-1\n")); },
       "CSV File Error.\nline 2: the point X 10.0000 Y 20.0001 (with the probe offset) lies "
       "more than half a grid spacing from X 10.0000 Y 15.0000, the grid point probed at that "
       "line"},
      {"results of another area",
       [this] {
         WriteScan(ResultLines(16));
         job.xStart = 0;
         job.xEnd = 30;
       },
       "CSV File Error.\nline 1: the point X 10.0000 Y 5.0000 (with the probe offset) lies "
       "more than half a grid spacing from X 0.0000 Y 5.0000, the grid point probed at that "
       "line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(scanPath);
    ui.messages.clear();
    job.xPoints = 4;
    job.yPoints = 4;
    job.xStart = 10;
    job.xEnd = 40;
    c.setUp();
    MarkState();

    EXPECT_FALSE(RunJob().succeeded);

    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(ReadFileBytes(dir.File("DRAWMD.TMP")), "old");
    EXPECT_FALSE(FileExists(Output()));
  }
}

// Failures of the G-code steps come after the surface was read (the outcome holds it) and
// DRAWMD.TMP renewed, and before anything else is written.
TEST_F(RunCommandTest, ProgramFailuresKeepTheNewGrid) {
  WriteFileBytes(dir.File("lid"), "G0 X10 Y5\n");
  std::filesystem::create_directory(dir.File("folder.tap"));
  WriteFileBytes(dir.File("AutoRun"), "not a folder\n");
  struct Case {
    const char* name;
    std::string pathText;
    int autoRun;
    std::string message;
  };
  const Case cases[] = {
      {"empty path", "", 0, "Input File Name Invalid.\nthe path is empty"},
      {"input missing", dir.File("none.tap"), 0,
       "Can't Open Input File.\n" + dir.File("none.tap") + ": No such file or directory"},
      {"input is a folder", dir.File("folder.tap"), 0,
       "Can't Open Input File.\n" + dir.File("folder.tap") + ": Is a directory"},
      {"input name without a dot", dir.File("lid"), 0,
       "Input File Name Invalid.\n" + dir.File("lid") +
           ": no \".\" in the path, so no extension to keep"},
      {"AutoRun is a file", Input(), 1,
       "Can't Open Output File.\n" + dir.File("AutoRun") + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScan(ResultLines(16));
    MarkState();
    ui.messages.clear();
    ui.pathText = c.pathText;
    job.autoRun = SwitchSetting::FromStored(c.autoRun);

    EXPECT_FALSE(RunJob().succeeded);

    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->zMin, -16.0);
    EXPECT_EQ(ReadFileBytes(dir.File("DRAWMD.TMP")).size(), 24u + 16u * 24u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"AutoRun", "DRAWMD.TMP", "folder.tap", "lid",
                                                   "lid.tap", "scan.csv"}));
  }
}

TEST_F(RunCommandTest, WritesTheCompensatedProgram) {
  WriteScan(ResultLines(16));
  WriteFileBytes(Output(), kOldRunProgram);

  CommandOutcome outcome = RunJob();

  EXPECT_TRUE(outcome.succeeded);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.questions.empty());
  // "X30 Y20" relies on the motion word before it: copied, not compensated, and the
  // operator is told so.
  EXPECT_EQ(outcome.writtenFile, Output());
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{"1 moves copied without compensation (first at line 4)"});
  std::string program = ReadFileBytes(Output());
  EXPECT_NE(program, kOldRunProgram);
  EXPECT_EQ(program.rfind("G0", 0), 0u);
  SegmentData modified;
  ASSERT_TRUE(LoadSegmentFile(dir.File("DRAWNG.TMP"), modified));
  const SegmentHeader& h = modified.header;
  EXPECT_EQ(std::vector<float>({h.minX, h.minY, h.minZ, h.maxX, h.maxY, h.maxZ}),
            std::vector<float>({10, 5, -16, 40, 35, -1}));
  EXPECT_FALSE(modified.records.empty());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DRAWMD.TMP", "DRAWNG.TMP", "lid.tap",
                                                 "lid_RUN.tap", "scan.csv"}));
  // Said on the status line: where, how many lines, how long, and what was copied.
  ASSERT_EQ(ui.statuses.size(), 1u);
  const auto lines = static_cast<std::uint64_t>(std::count(program.begin(), program.end(), '\n'));
  EXPECT_EQ(ui.statuses[0].rfind("Wrote lid_RUN.tap: " + FormatCount(lines) + " lines, ", 0), 0u)
      << ui.statuses[0];
  EXPECT_NE(ui.statuses[0].find(" s, 1 move copied without compensation"), std::string::npos)
      << ui.statuses[0];
}

// The modal reading copies G53 and G28 lines as written, and the moves across at the height
// they left Z: they move the machine without following the surface, which the operator is
// warned of as of any copied move; the report lists every finding, whichever reading was
// used.
TEST_F(RunCommandTest, MovesToMachinePositionsWarnInTheModalReading) {
  WriteScan(ResultLines(16));
  WriteFileBytes(Input(),
                 "G21 G90\nG53 G0 Z0\nG0 X10 Y5 Z2\nG1 Z-1 F100\nG1 X40 Y35\nG0 Z2\n"
                 "G28 G91 Z0\nG90\nG0 X20 Y20\nM30\n");
  job.reading = Reading::kModal;

  const CommandOutcome outcome = RunJob();

  ASSERT_TRUE(outcome.succeeded) << (ui.messages.empty() ? "" : ui.messages.front());
  EXPECT_EQ(ui.warnings,
            std::vector<std::string>{
                "1 G53 moves copied unchanged, in machine coordinates (first at line 2)\n"
                "1 G28/G30 moves copied unchanged, to a stored position (first at line 7)\n"
                "1 moves copied unchanged at the height a return home left Z, above the work "
                "(first at line 9)"});
  EXPECT_EQ(outcome.report,
            "4 moves compensated\n1 G53 moves copied unchanged (line 2)\n"
            "1 G28/G30 moves copied unchanged (line 7)\n"
            "1 moves across at the height a return home (G28, G30, G53 Z) left Z, copied as "
            "written, above the work (line 9)\n"
            "surface: tilt X -40.0000, Y 0.0000 per 100, warp 1.5000\n" +
                std::string(kNoRecord) + "\n");
  ASSERT_EQ(ui.statuses.size(), 1u);
  EXPECT_NE(ui.statuses[0].find(" s, 3 moves copied without compensation"), std::string::npos)
      << ui.statuses[0];

  // Every move followed the surface: nothing to warn of, the report still said.
  WriteFileBytes(Input(), "G21 G90\nG0 X10 Y5 Z2\nG1 Z-1 F100\nG1 X40 Y35\nG0 Z2\nM30\n");
  ui.warnings.clear();
  const CommandOutcome clean = RunJob();
  ASSERT_TRUE(clean.succeeded);
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(clean.status.find("copied without compensation"), std::string::npos) << clean.status;
  // The status line as it was, then the surface it followed and how the map was read.
  EXPECT_TRUE(
      clean.status.ends_with(" s; surface tilt X -40.0000, Y 0.0000 per 100, warp "
                             "1.5000; " +
                             std::string(kNoRecord)))
      << clean.status;
  EXPECT_EQ(clean.report,
            "4 moves compensated\nsurface: tilt X -40.0000, Y 0.0000 per 100, warp 1.5000\n" +
                std::string(kNoRecord) + "\n");
}

// A short arc as written that the controllers cut as a full circle (its end within a
// millionth of a radian of its start about a far centre) is followed as they cut it, and
// warned of: the circle is a wide one, which the program's author hardly meant.
TEST_F(RunCommandTest, AnArcTheControllersCutAsAFullCircleIsWarnedOf) {
  WriteScan(ResultLines(16));
  WriteFileBytes(Input(),
                 "G21 G90\nG0 X10.000 Y5.000 Z2\nG1 Z-1 F100\n"
                 "G2 X10.001 Y5.000 I2000.000 J-3000.000\nG0 Z2\nM30\n");
  job.reading = Reading::kModal;

  const CommandOutcome outcome = RunJob();

  ASSERT_TRUE(outcome.succeeded) << (ui.messages.empty() ? "" : ui.messages.front());
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0],
            "1 arcs ending off their start but within a millionth of a radian of it, cut as "
            "full circles as LinuxCNC and grbl cut them: check them in the preview (first at "
            "line 4)");
}

// The strict reading refuses a program it would misread before a byte is written, as the
// modal reading does: the earlier program stays, and the refusal names the line.
TEST_F(RunCommandTest, StrictRefusalWritesNothing) {
  WriteScan(ResultLines(16));
  WriteFileBytes(Output(), kOldRunProgram);
  WriteFileBytes(Input(), "G0 X10 Y5 Z1\nG1 Z-1 F100\nG1 G91 X30 Y30\nG0 Z0\n");
  job.reading = Reading::kStrict;

  const CommandOutcome outcome = RunJob();

  EXPECT_FALSE(outcome.succeeded);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"LINE 3: G1 under G91 (set at line 3): the strict reading "
                                     "reads every move as absolute; read this program with the "
                                     "modal reading"});
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(ReadFileBytes(Output()), kOldRunProgram);
}

// Cancel pressed during the writing: no "_RUN" program, and every earlier file, the
// probe points included, stays byte for byte.
TEST_F(RunCommandTest, CancelledRunWritesNothingAndKeepsEveryEarlierFile) {
  std::string input = "G0 X10 Y5\nG1 Z-1\n";
  for (int k = 0; k < 300; ++k) input += k % 2 == 0 ? "G1 X40 Y35\n" : "G1 X10 Y5\n";
  WriteFileBytes(Input(), input);
  WriteScan(ResultLines(16));
  WriteFileBytes(Output(), kOldRunProgram);
  WriteFileBytes(dir.File("DRAWMD.TMP"), "earlier points");
  WriteFileBytes(dir.File("DRAWNG.TMP"), "earlier path");
  const std::vector<std::string> before = Entries();
  ui.cancelAtReport = 2;

  CommandOutcome outcome = RunJob();

  EXPECT_FALSE(outcome.succeeded);
  EXPECT_EQ(ui.progressReports.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadFileBytes(Output()), kOldRunProgram);
  EXPECT_EQ(ReadFileBytes(dir.File("DRAWMD.TMP")), "earlier points");
  EXPECT_EQ(ReadFileBytes(dir.File("DRAWNG.TMP")), "earlier path");
  EXPECT_EQ(Entries(), before);  // no temporary file left
  EXPECT_EQ(ui.statuses, std::vector<std::string>{"Run cancelled: nothing written, the earlier "
                                                  "program and preview files are as they were"});

  // The next Run, not cancelled, writes them all.
  ui.cancelAtReport = -1;
  EXPECT_TRUE(RunJob().succeeded);
  EXPECT_NE(ReadFileBytes(dir.File("DRAWMD.TMP")), "earlier points");
  EXPECT_NE(ReadFileBytes(dir.File("DRAWNG.TMP")), "earlier path");
  EXPECT_NE(ReadFileBytes(Output()), kOldRunProgram);
}

TEST_F(RunCommandTest, WritesIntoTheAutoRunFolderAndMakesItWhenMissing) {
  WriteScan(ResultLines(16));
  job.autoRun = true;
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "existing folder" : "missing folder");
    std::filesystem::remove_all(dir.File("AutoRun"));
    if (existing) std::filesystem::create_directory(dir.File("AutoRun"));
    EXPECT_TRUE(RunJob().succeeded);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ReadFileBytes(dir.File("AutoRun/lid_RUN.tap")).empty());
  }
}

TEST_F(RunCommandTest, ProgramWithEveryMoveCompensatedBringsNoWarning) {
  WriteScan(ResultLines(16));
  WriteFileBytes(Input(), "G0 X10 Y5\nG1 Z-1\nG1 X40 Y35\nG0 Z0\n");
  EXPECT_TRUE(RunJob().succeeded);
  EXPECT_TRUE(ui.warnings.empty());
}

// Declining "Run anyway?" keeps the earlier program (or creates none), while DRAWNG.TMP
// is rewritten with its header alone.
TEST_F(RunCommandTest, DeclinedRunKeepsTheEarlierProgram) {
  for (bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "with an earlier program" : "without one");
    WriteScan(ResultLines(16));
    std::filesystem::remove(Output());
    if (earlier) WriteFileBytes(Output(), kOldRunProgram);
    WriteFileBytes(dir.File("DRAWNG.TMP"), std::string(100, 'x'));
    extent.cutMax.x = 41;  // a cut reaches beyond the area
    ui.messages.clear();
    ui.questions.clear();

    EXPECT_FALSE(RunJob().succeeded);

    EXPECT_EQ(ui.questions, std::vector<Question>{Question::kRunAnyway});
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "File Creation Failed.\nthe cuts reach X 10.0000 to 41.0000, Y 5.0000 to "
                  "35.0000, beyond the probe area X 10.0000 to 40.0000, Y 5.0000 to 35.0000, and "
                  "\"Run anyway?\" was not answered Yes"});
    EXPECT_EQ(FileExists(Output()), earlier);
    if (earlier) {
      EXPECT_EQ(ReadFileBytes(Output()), kOldRunProgram);
    }
    SegmentData modified;
    ASSERT_TRUE(LoadSegmentFile(dir.File("DRAWNG.TMP"), modified));
    EXPECT_EQ(ReadFileBytes(dir.File("DRAWNG.TMP")).size(), 24u);
    EXPECT_EQ(modified.header.maxX, 40.0f);
    EXPECT_EQ(modified.header.minZ, -16.0f);
    EXPECT_EQ(Entries().size(), earlier ? 5u : 4u);  // no temporary file left
  }
}

// The question comes only when a cut reaches more than 0.001 beyond the area, whatever
// the rapids do; it says how far the cuts reach, and Yes writes.
TEST_F(RunCommandTest, RunAnywayAnsweredYesWrites) {
  WriteScan(ResultLines(16));
  const struct {
    double rapidEnd, cutEnd;
    bool asked;
  } cases[] = {
      {40, 40.001, false}, {40, 40.0011, true}, {40, 41, true}, {60, 40, false}, {60, 39, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutEnd);
    std::filesystem::remove(Output());
    extent.max.x = c.rapidEnd;
    extent.cutMax.x = c.cutEnd;
    ui.questions.clear();
    ui.questionDetails.clear();
    ui.answers[Question::kRunAnyway] = true;
    EXPECT_TRUE(RunJob().succeeded);
    EXPECT_EQ(ui.questions,
              c.asked ? std::vector<Question>{Question::kRunAnyway} : std::vector<Question>{});
    if (c.asked) {
      EXPECT_EQ(ui.questionDetails.at(0).rfind("the cuts reach X 10.0000 to 4", 0), 0u)
          << ui.questionDetails.at(0);
    }
    EXPECT_FALSE(ReadFileBytes(Output()).empty());
  }
}

// An output that cannot replace the target (here a folder of that name, which the rename
// fails on) is reported and leaves the target as it was.
TEST_F(RunCommandTest, FailedReplaceKeepsTheEarlierOutput) {
  WriteScan(ResultLines(16));
  std::filesystem::create_directory(Output());
  WriteFileBytes(Output() + "/keep.txt", "kept\n");

  EXPECT_FALSE(RunJob().succeeded);

  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"File Creation Failed.\n" + Output() + ": Is a directory"});
  EXPECT_EQ(ReadFileBytes(Output() + "/keep.txt"), "kept\n");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DRAWMD.TMP", "DRAWNG.TMP", "lid.tap",
                                                 "lid_RUN.tap", "scan.csv"}));
}

}  // namespace
}  // namespace orvane
