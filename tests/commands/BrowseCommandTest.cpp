#include "commands/BrowseCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "job/JobChanges.h"
#include "preview/SegmentFile.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::TempDir;
using testing::WriteFileBytes;

// One Browse of `program` from a fresh program folder, read the strict way unless a test
// chooses otherwise; DRAWOG.TMP decoded afterwards.
struct Scan {
  explicit Scan(const std::string& program) : job(MakeStartJob(dir.path())) {
    job.reading = Reading::kStrict;
    WriteFileBytes(dir.File("PART.TAP"), program);
  }

  // True once the program was read to its end, a refused one too.
  bool Run() {
    result = ScanProgramFile(dir.File("PART.TAP"), job, ui, segments);
    TakeChanges(job, result.outcome.changes);
    ui.Show(result.outcome);
    loaded = LoadSegmentFile(dir.File(kOriginalSegmentFile), drawing);
    return result.read;
  }

  TempDir dir;
  JobSettings job;
  FakeUi ui;
  SegmentWriter segments;
  ProgramScan result;
  SegmentData drawing;
  bool loaded = false;
};

void ExpectExtent(const ProgramExtent& extent, Point3 min, Point3 max) {
  EXPECT_EQ(extent.min.x, min.x);
  EXPECT_EQ(extent.min.y, min.y);
  EXPECT_EQ(extent.min.z, min.z);
  EXPECT_EQ(extent.max.x, max.x);
  EXPECT_EQ(extent.max.y, max.y);
  EXPECT_EQ(extent.max.z, max.z);
}

void ExpectRecord(const SegmentRecord& r, std::vector<float> expected) {
  EXPECT_EQ((std::vector<float>{r.x1, r.y1, r.z1, r.x2, r.y2, r.z2}), expected);
}

TEST(BoundsScanTest, ProgramWithoutMotionIsAnEmptyToolpath) {
  Scan scan("(lid, roughing)\nM3 S1000\nX5 Y5\n");
  ASSERT_TRUE(scan.Run());
  ExpectExtent(scan.result.extent, {0, 0, 0}, {0, 0, 0});
  ASSERT_TRUE(scan.loaded);
  EXPECT_TRUE(scan.drawing.records.empty());
  EXPECT_EQ(scan.drawing.header.maxX, 0.0F);
  // The start area (0, 0) to (0, 0) already matches: no question.
  EXPECT_TRUE(scan.ui.questions.empty());
  EXPECT_TRUE(scan.result.outcome.succeeded);
}

TEST(BoundsScanTest, RapidMovesExtendButDrawNothing) {
  Scan scan("G0 X1 Y2 Z3\nG00 X-4 Y5\n");
  ASSERT_TRUE(scan.Run());
  ExpectExtent(scan.result.extent, {-4, 2, 3}, {1, 5, 3});
  EXPECT_TRUE(scan.drawing.records.empty());
  const SegmentHeader& h = scan.drawing.header;
  EXPECT_EQ((std::vector<float>{h.minX, h.minY, h.minZ, h.maxX, h.maxY, h.maxZ}),
            (std::vector<float>{-4, 2, 3, 1, 5, 3}));
}

TEST(BoundsScanTest, FeedMovesDrawOnceThePositionIsKnown) {
  Scan scan(
      "G0 X10\n"   // X extent 10 while Y and Z are unknown
      "G1 Y5\n"    // no piece yet
      "G0 Z1\n"    // position known from here
      "G1 X12\n"   // piece: target first, position second
      "G1 F300\n"  // no coordinate: a piece of zero length
      "G 1 Z-2\n"  // spaces go before classifying: a feed move
      "N40 g01 x11.5 y4 (CUT Y9)\n");
  ASSERT_TRUE(scan.Run());
  ExpectExtent(scan.result.extent, {10, 4, -2}, {12, 5, 1});
  ASSERT_EQ(scan.drawing.records.size(), 4u);
  ExpectRecord(scan.drawing.records[0], {12, 5, 1, 10, 5, 1});
  ExpectRecord(scan.drawing.records[1], {12, 5, 1, 12, 5, 1});
  ExpectRecord(scan.drawing.records[2], {12, 5, -2, 12, 5, 1});
  ExpectRecord(scan.drawing.records[3], {11.5, 4, -2, 12, 5, -2});
}

TEST(BoundsScanTest, CommentsAreNotReadAsCoordinates) {
  // Read as a coordinate, "(ZIGZAG)" would give Z 0 and widen the Z extent.
  Scan scan("G0 X0 Y0 Z1\nG1 X10 Y5 (ZIGZAG)\nG1 X0 ; back to X0 Y9\n");
  ASSERT_TRUE(scan.Run());
  ExpectExtent(scan.result.extent, {0, 0, 1}, {10, 5, 1});
  ASSERT_EQ(scan.drawing.records.size(), 2u);
  ExpectRecord(scan.drawing.records[1], {0, 5, 1, 10, 5, 1});
}

TEST(BoundsScanTest, ArcBeforeThePositionIsKnownIsNotDrawnButMovesThePosition) {
  Scan scan("G0 X1 Y1\nG2 X5 Y5 Z-3 I1 J0\nG0 Z0\nG1 X6\n");
  ASSERT_TRUE(scan.Run());
  // The writer copies the arc, and the machine ends at (5, 5, -3): the next piece starts
  // there, not at (1, 1), and the extent holds that end point whole (its Z used to be
  // left out, as no later move kept it).
  ExpectExtent(scan.result.extent, {1, 1, -3}, {6, 5, 0});
  ASSERT_EQ(scan.drawing.records.size(), 1u);
  ExpectRecord(scan.drawing.records[0], {6, 5, 0, 5, 5, 0});
}

// The preview drew the path the writer used to write: a piece from the point where the
// copied line left the machine's position behind. The axes a copied line names are
// unknown instead, every axis after G28 or G30, so nothing is drawn from there.
TEST(BoundsScanTest, CopiedLinesLeaveTheAxesTheyNameUnknown) {
  struct Case {
    const char* name;
    const char* copied;
  };
  const Case cases[] = {
      {"modal arc", "X0 Y0 I-5 J0"},
      {"motion word second", "G90 G1 X0 Y0"},
      {"plane word first", "G17 G2 X0 Y0 I-5 J0"},
      {"return to the reference point", "G28"},
      {"second reference point", "G91 G30 Z0\nG90"},
      {"parameter", "G1 X#1 Y0"},
      {"expression", "G1 X[10-10]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan(std::string("G0 X0 Y0 Z-1\nG2 X10 Y0 I5 J0\n") + c.copied +
              "\nG1 X0 Y10 Z-1\nG1 X5\n");
    ASSERT_TRUE(scan.Run());
    // The arc's chords, then only the last move: the one before it starts from an unknown
    // point.
    const auto& records = scan.drawing.records;
    ASSERT_GE(records.size(), 2u);
    ExpectRecord(records.back(), {5, 10, -1, 0, 10, -1});
    for (std::size_t k = 0; k + 1 < records.size(); ++k) {
      EXPECT_TRUE(records[k].y1 < 10 && records[k].y2 < 10) << "piece " << k << " reaches Y10";
    }
  }
}

// A program the strict reading would misread is refused at Browse as at Run: the refusal
// is shown, and the extent of the lines before it, no program's, is not offered as the
// probe area.
TEST(BoundsScanTest, StrictRefusalIsShownAndItsExtentIsNotOffered) {
  Scan scan("G0 X0 Y0 Z5\nG1 Z-1 F100\nG1 X10 Y10\nG91\nG1 X20\nG1 Y20\n");
  scan.job.reading = Reading::kStrict;
  ASSERT_TRUE(scan.Run());
  EXPECT_FALSE(scan.result.outcome.succeeded);
  EXPECT_EQ(scan.ui.messages,
            std::vector<std::string>{"LINE 5: G1 under G91 (set at line 4): the strict reading "
                                     "reads every move as absolute; read this program with the "
                                     "modal reading"});
  EXPECT_TRUE(scan.ui.questions.empty());
  ExpectExtent(scan.result.extent, {0, 0, -1}, {10, 10, 5});
}

TEST(BoundsScanTest, TinyArcFarFromItsCentreIsOnePiece) {
  // dxf2gcode_stretching_cat_arcs.ngc, line 203: as a full turn it reported an extent of
  // 9 m for a part of 94 mm.
  Scan scan("G0 X14.394 Y90.853 Z-1\nG2 X14.395 Y90.853 I2179.845 J-4132.814\n");
  ASSERT_TRUE(scan.Run());
  ExpectExtent(scan.result.extent, {14.394, 90.853, -1}, {14.395, 90.853, -1});
  ASSERT_EQ(scan.drawing.records.size(), 1u);
}

TEST(BoundsScanTest, ArcWithoutCentreIsOnePiece) {
  Scan scan("G0 X0 Y0 Z0\nG2 X3 Y4\nG1 X0\n");
  ASSERT_TRUE(scan.Run());
  ASSERT_EQ(scan.drawing.records.size(), 2u);
  ExpectRecord(scan.drawing.records[0], {0, 0, 0, 3, 4, 0});
  // The arc moved the position to its end point.
  ExpectRecord(scan.drawing.records[1], {0, 4, 0, 3, 4, 0});
}

TEST(BoundsScanTest, FullClockwiseTurn) {
  Scan scan("G0 X10 Y0 Z0\nG2 X10 Y0 I-10 J0\n");
  ASSERT_TRUE(scan.Run());
  const auto& records = scan.drawing.records;
  ASSERT_EQ(records.size(), 361u);
  // A chain from the start point round to the start point, each chord start first.
  ExpectRecord(records.front(), {10, 0, 0, records[0].x2, records[0].y2, 0});
  for (std::size_t k = 1; k < records.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(records[k].x1, records[k - 1].x2);
    EXPECT_EQ(records[k].y1, records[k - 1].y2);
  }
  EXPECT_EQ(records.back().x2, 10.0F);
  EXPECT_EQ(records.back().y2, 0.0F);
  // Clockwise: the first chord heads below the X axis.
  EXPECT_LT(records[0].y2, 0.0F);
  // The chord points meet the circle only at whole steps of the division.
  EXPECT_NEAR(scan.result.extent.min.x, -9.9996, 5e-5);
  EXPECT_EQ(scan.result.extent.max.x, 10);
  EXPECT_NEAR(scan.result.extent.min.y, -9.9999, 5e-5);
  EXPECT_NEAR(scan.result.extent.max.y, 9.9999, 5e-5);
  EXPECT_GT(scan.result.extent.min.x, -10);
}

TEST(BoundsScanTest, HelicalArcStepsZEvenly) {
  Scan scan("G0 X1 Y0 Z0\nG3 X0 Y1 Z-1 I-1 J0\n");
  ASSERT_TRUE(scan.Run());
  const auto& records = scan.drawing.records;
  ASSERT_EQ(records.size(), 91u);
  for (std::size_t k = 0; k + 1 < records.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(records[k].z2, static_cast<float>((k + 1.0) * -1.0 / 91.0));
  }
  EXPECT_EQ(records.back().z2, -1.0F);
  EXPECT_EQ(scan.result.extent.min.z, -1);
  EXPECT_EQ(scan.result.extent.max.z, 0);
}

// A coordinate no machine reaches is refused at Browse, naming its word. It was once taken
// as a bound of the marker's magnitude, which the scan then set back to 0.
TEST(BoundsScanTest, CoordinateNoMachineReachesIsRefused) {
  Scan scan("G0 X5 Y2 Z2\nG0 X1000000 Y-1000000 Z1\nG0 X-3 Y7\n");
  ASSERT_TRUE(scan.Run());
  EXPECT_FALSE(scan.result.outcome.succeeded);
  EXPECT_EQ(scan.ui.messages,
            std::vector<std::string>{"LINE 2: coordinate X1000000 beyond any machine's reach "
                                     "(more than 100000, in millimetres or inches)"});
  EXPECT_TRUE(scan.ui.questions.empty());
}

TEST(BoundsScanTest, AdoptQuestion) {
  struct Case {
    const char* name;
    double xStart, yStart, xEnd, yEnd;
    bool answer;
    bool asked;
    double adoptedXEnd;
  };
  // The program's extent is (1, 2) to (6, 8).
  const Case cases[] = {
      {"matches within the tolerance", 1.0009, 1.9991, 6.0009, 8, true, false, 6.0009},
      {"differs, adopted", 1, 2, 6.0011, 8, true, true, 6},
      {"differs, declined", 0, 0, 10, 10, false, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan("G0 X1 Y2 Z0\nG1 X6 Y8\n");
    scan.job.xStart = c.xStart;
    scan.job.yStart = c.yStart;
    scan.job.xEnd = c.xEnd;
    scan.job.yEnd = c.yEnd;
    scan.ui.answers[Question::kAdoptExtent] = c.answer;
    ASSERT_TRUE(scan.Run());
    EXPECT_EQ(scan.ui.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(scan.ui.questions[0], Question::kAdoptExtent);
    }
    EXPECT_EQ(scan.job.xEnd, c.adoptedXEnd);
    if (c.asked && c.answer) {
      EXPECT_EQ(scan.job.xStart, 1);
      EXPECT_EQ(scan.job.yStart, 2);
      EXPECT_EQ(scan.job.yEnd, 8);
    }
  }
}

TEST(BoundsScanTest, LastLineIsHandledOnceWithOrWithoutLineFeed) {
  for (const char* ending : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(ending));
    Scan scan(std::string("G0 X0 Y0 Z0\r\nG1 X1") + ending);
    ASSERT_TRUE(scan.Run());
    EXPECT_EQ(scan.drawing.records.size(), 1u);
    EXPECT_EQ(scan.result.extent.max.x, 1);
  }
}

TEST(BoundsScanTest, LongTextLineIsReadAsSeveralLines) {
  // 255 characters make the first line read; the rest is a line of its own.
  std::string first = "G1 X1";
  first.resize(255, ' ');
  Scan scan("G0 X0 Y0 Z0\n" + first + "G1 X2\n");
  ASSERT_TRUE(scan.Run());
  ASSERT_EQ(scan.drawing.records.size(), 2u);
  EXPECT_EQ(scan.drawing.records[1].x1, 2.0F);
}

TEST(BoundsScanTest, FileThatCannotBeOpenedChangesNothing) {
  for (const char* name : {"MISSING.TAP", "."}) {
    SCOPED_TRACE(name);
    TempDir dir;
    JobSettings job = MakeStartJob(dir.path());
    job.xEnd = 3;
    WriteFileBytes(dir.File(kOriginalSegmentFile), "earlier drawing");
    FakeUi ui;
    SegmentWriter segments;
    const ProgramScan scan = ScanProgramFile(dir.File(name), job, ui, segments);
    EXPECT_FALSE(scan.read);
    EXPECT_FALSE(scan.outcome.succeeded);
    EXPECT_EQ(scan.outcome.failure.rfind("Can't Open Input File.\n" + dir.File(name) + ": ", 0), 0u)
        << scan.outcome.failure;
    EXPECT_EQ(job.xEnd, 3);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(testing::ReadFileBytes(dir.File(kOriginalSegmentFile)), "earlier drawing");
  }
}

TEST(BoundsScanTest, ScanRunsWhenTheDrawingCannotBeCreated) {
  TempDir dir;
  WriteFileBytes(dir.File("PART.TAP"), "G0 X0 Y0 Z0\nG1 X4 Y3\n");
  JobSettings job = MakeStartJob(dir.File("no-such-folder"));
  job.reading = Reading::kStrict;
  FakeUi ui;
  SegmentWriter segments;
  const ProgramScan scan = ScanProgramFile(dir.File("PART.TAP"), job, ui, segments);
  EXPECT_TRUE(scan.outcome.succeeded);
  ExpectExtent(scan.extent, {0, 0, 0}, {4, 3, 0});
  EXPECT_EQ(ui.questions.size(), 1u);
}

// The cuts' reach leaves the rapids out and takes each cut from where it starts; the first
// cut is the first feed that travels in X or Y, at its lowest, a plunge leading down to it.
TEST(BoundsScanTest, CutsAndTheFirstCutApartFromTheRapids) {
  const struct {
    const char* name;
    const char* program;
    Point3 cutMin, cutMax;
    std::optional<double> firstCut;
  } cases[] = {
      {"rapids around a plunged square",
       "G0 X-10 Y-10 Z30\nG0 X0 Y0 Z5\nG1 Z-1\nG1 X20\nG1 Y10\nG0 Z30\nG0 X50 Y50\n",
       {0, 0, -1},
       {20, 10, 5},
       -1.0},
      {"a cut from where a rapid left the tool",
       "G0 X-5 Y2 Z1\nG1 X5 Y2 Z-2\n",
       {-5, 2, -2},
       {5, 2, 1},
       -2.0},
      {"zeroed on the spoilboard",
       "G0 X0 Y0 Z30\nG1 Z25\nG1 X20\nG1 Z17\nG1 X0\n",
       {0, 0, 17},
       {20, 0, 30},
       25.0},
      {"an arc first", "G0 X0 Y0 Z2\nG1 Z0.5\nG2 X10 Y0 I5 J0\n", {0, 0, 0.5}, {10, 5, 2}, 0.5},
      {"rapids only",
       "G0 X0 Y0 Z5\nG0 X20 Y10\n",
       {kUnset, kUnset, kUnset},
       {-kUnset, -kUnset, -kUnset},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scan scan(c.program);
    scan.job.reading = Reading::kModal;
    ASSERT_TRUE(scan.Run());
    const ProgramExtent& e = scan.result.extent;
    EXPECT_EQ(e.cutMin.x, c.cutMin.x);
    EXPECT_NEAR(e.cutMin.y, c.cutMin.y, 1e-3);
    EXPECT_EQ(e.cutMin.z, c.cutMin.z);
    EXPECT_EQ(e.cutMax.x, c.cutMax.x);
    EXPECT_NEAR(e.cutMax.y, c.cutMax.y, 1e-3);  // an arc's chords come within it
    EXPECT_EQ(e.cutMax.z, c.cutMax.z);
    EXPECT_EQ(e.firstCutZ, c.firstCut);
  }
}

TEST(BoundsScanTest, HeaderIsTheExtentInSinglePrecision) {
  Scan scan("G0 X0.1 Y0.2 Z0.3\nG1 X1.1\n");
  ASSERT_TRUE(scan.Run());
  EXPECT_EQ(scan.drawing.header.minX, 0.1F);
  EXPECT_EQ(scan.drawing.header.maxX, 1.1F);
  EXPECT_EQ(scan.drawing.header.minZ, 0.3F);
  ExpectRecord(scan.drawing.records[0], {1.1F, 0.2F, 0.3F, 0.1F, 0.2F, 0.3F});
}

TEST(BoundsScanTest, ReportsProgressAndWhatItRead) {
  std::string program = "G21\n";
  for (int k = 0; k < 500; ++k) program += "G1 X" + std::to_string(k % 60) + " Y12.5\n";
  Scan scan(program);
  ASSERT_TRUE(scan.Run());
  ASSERT_FALSE(scan.ui.progressReports.empty());
  EXPECT_EQ(scan.ui.progressReports.back().totalBytes, program.size());
  EXPECT_EQ(scan.ui.statuses,
            std::vector<std::string>{
                "Scanned PART.TAP: 501 lines, extent X 0–59 Y 12.5–12.5, millimetres (G21)"});
}

TEST(BoundsScanTest, CancelledKeepsTheDrawingAndAsksNothing) {
  std::string program;
  for (int k = 0; k < 2000; ++k) program += "G1 X" + std::to_string(k) + " Y5\n";
  Scan scan(program);
  WriteFileBytes(scan.dir.File(kOriginalSegmentFile), "earlier drawing");
  scan.ui.cancelAtReport = 3;

  EXPECT_FALSE(scan.Run());

  EXPECT_EQ(testing::ReadFileBytes(scan.dir.File(kOriginalSegmentFile)), "earlier drawing");
  EXPECT_EQ(scan.ui.progressReports.size(), 3u);
  EXPECT_TRUE(scan.ui.questions.empty());
  EXPECT_TRUE(scan.result.outcome.cancelled);
  EXPECT_EQ(scan.ui.statuses,
            std::vector<std::string>{"Scan of PART.TAP cancelled: the extent "
                                     "and the original toolpath are as they were"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scan.dir.path()), {}), 2);
}

}  // namespace
}  // namespace orvane
