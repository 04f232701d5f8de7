#include "compensate/CompensatedWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compensate/WriterFixture.h"
#include "support/ProbedJob.h"
#include "support/TextLines.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::Flat;
using testing::MakeSurfaceJob;
using testing::ProbedJob;
using testing::RunWriter;
using testing::WriterRun;

std::vector<std::string> Lines(const std::string& text) { return testing::SplitLines(text); }

void ExpectRecord(const SegmentRecord& r, std::vector<float> expected) {
  std::vector<float> actual{r.x1, r.y1, r.z1, r.x2, r.y2, r.z2};
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_FLOAT_EQ(actual[k], expected[k]);
}

TEST(CompensatedWriterTest, WorkedExample) {
  // The position reaches X0 Y0 Z-1, written as Z-0.8 over a surface at 0.2.
  WriterRun run = RunWriter("G1 X0 Y0 Z-1\nG1 X0.03\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output,
            "G1 X0.000000 Y0.000000 Z-0.800000\n"
            "G1 X0.015000 Y0.000000 Z-0.800000\n"
            "G1 X0.030000 Y0.000000 Z-0.800000\n");
  // The first move starts from an unknown point: no piece.
  ASSERT_EQ(run.drawing.records.size(), 2u);
  ExpectRecord(run.drawing.records[0], {0, 0, -0.8F, 0.015F, 0, -0.8F});
  ExpectRecord(run.drawing.records[1], {0.015F, 0, -0.8F, 0.03F, 0, -0.8F});
}

TEST(CompensatedWriterTest, FeedPieceCounts) {
  struct Case {
    const char* move;
    std::size_t pieces;
  };
  const Case cases[] = {
      {"X0.015", 1},        {"X0.0150001", 1}, {"X0.02", 2}, {"X0.03", 2},
      {"X0.0301", 3},       {"X1", 67},        {"X10", 667}, {"X100", 6667},
      {"X3 Y4", 334},       {"Z-50", 1},  // a plunge along Z alone is never cut
      {"X0.01 Z-50", 3334},               // once X or Y moves, the length along Z counts too
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    WriterRun run = RunWriter(std::string("G1 X0 Y0 Z0\nG1 ") + c.move + "\n", job);
    EXPECT_EQ(Lines(run.output).size(), 1 + c.pieces);
    EXPECT_EQ(run.drawing.records.size(), c.pieces);
  }
}

TEST(CompensatedWriterTest, PiecesAreEqualAndEndExactlyOnTheTarget) {
  WriterRun run = RunWriter("G1 X0 Y0 Z0\nG1 X0.0301 Y0.0301 Z-0.09\n",
                            MakeSurfaceJob([](double, double) { return 0.0; }));
  // Length 0.0936 gives 7 pieces; t = k/7 in single precision.
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 8u);
  const double t = static_cast<double>(1.0F / 7.0F);
  std::string first = "G1 X" + FormatFixed(0.0301 * t, 6) + " Y" + FormatFixed(0.0301 * t, 6) +
                      " Z" + FormatFixed(-0.09 * t, 6);
  EXPECT_EQ(lines[1], first);
  EXPECT_EQ(lines[7], "G1 X0.030100 Y0.030100 Z-0.090000");
}

TEST(CompensatedWriterTest, FeedFollowsTheSurfaceAndRapidsClearItsHighestPoint) {
  // Tilted along X: 0 at X0, 0.1 at X10, the highest probed point.
  const ProbedJob job = MakeSurfaceJob([](double x, double) { return 0.01 * x; });
  EXPECT_DOUBLE_EQ(job.surface.zMax, 0.1);
  WriterRun run = RunWriter("G00 X0 Y0 Z0\nG01 Z-1\nG01 X0.005\nG0 X5 Z5\n", job);
  EXPECT_EQ(run.output,
            "G0 X0.000000 Y0.000000 Z0.100000\n"
            "G1 X0.000000 Y0.000000 Z-1.000000\n"
            "G1 X0.005000 Y0.000000 Z-0.999950\n"
            // A rapid move is never cut, however long.
            "G0 X5.000000 Y0.000000 Z5.100000\n");
  // Rapid moves draw nothing; the plunge starts from the Z the rapid wrote.
  ASSERT_EQ(run.drawing.records.size(), 2u);
  ExpectRecord(run.drawing.records[0], {0, 0, 0.1F, 0, 0, -1});
  ExpectRecord(run.drawing.records[1], {0, 0, -1, 0.005F, 0, -0.99995F});
}

// The modal reading's feed along Z alone before X and Y are known ("G1 Z5 F1500", a
// retract some senders' examples start with): no height under it is known, so it clears
// the highest probed point, and stays a feed move.
TEST(CompensatedWriterTest, ModalFeedAlongZBeforeXAndYClearsTheHighestPoint) {
  ProbedJob job = MakeSurfaceJob([](double x, double) { return 0.01 * x; });
  job.reading = Reading::kModal;
  WriterRun run = RunWriter("G1 Z5 F1500\nG0 X2 Y0\nG1 Z-1\n", job);
  const std::string output = run.output.substr(run.output.find('\n') + 1);  // the marker
  EXPECT_EQ(output,
            "G1 Z5.100000 F1500\n"
            "G0 X2.000000 Y0.000000 Z5.100000\n"
            "G1 X2.000000 Y0.000000 Z-0.980000\n");
  EXPECT_EQ(run.result.clearingFeeds.count, 1u);
  EXPECT_EQ(run.result.clearingFeeds.firstLines, (std::vector<std::int64_t>{1}));
}

TEST(CompensatedWriterTest, UnknownCoordinatesAreLeftOut) {
  WriterRun run = RunWriter("G1 F300\nG0 Z5\nG1 X1\nG1 Y2 Z0\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output,
            "G1 F300\n"
            "G0 Z5.200000\n"
            "G1 X1.000000 Z5.200000\n"
            // Y was unknown before, so the move is not cut.
            "G1 X1.000000 Y2.000000 Z0.200000\n");
  EXPECT_TRUE(run.drawing.records.empty());
}

// Words other than the motion word and the coordinates are carried onto the first line
// written for their input line; dropping a feed rate or a spindle word changes the cut.
TEST(CompensatedWriterTest, WordsAreCarriedOver) {
  struct Case {
    const char* name;
    const char* program;
    const char* output;
  };
  const Case cases[] = {
      {"feed rate", "G1 X10 Y5 Z0 F300\n", "G1 X10.000000 Y5.000000 Z0.200000 F300\n"},
      {"feed rate before any coordinate", "G1 F300\n", "G1 F300\n"},
      {"words in input order, as written", "G00 Z2 S10000M03\n", "G0 Z2.200000 S10000 M03\n"},
      {"other G words and a letter alone", "G1 G90 X.01 Y0 Z0 F100. M8 T2 H\n",
       "G1 X0.010000 Y0.000000 Z0.200000 G90 F100. M8 T2 H\n"},
      {"comments dropped", "G01 X0.01 Y0 Z0 (SLOW F5) F200. ; S9\n",
       "G1 X0.010000 Y0.000000 Z0.200000 F200.\n"},
      {"first piece only", "G1 X0 Y0 Z0\nG1 X0.03 F100\n",
       "G1 X0.000000 Y0.000000 Z0.200000\n"
       "G1 X0.015000 Y0.000000 Z0.200000 F100\n"
       "G1 X0.030000 Y0.000000 Z0.200000\n"},
      {"characters outside words dropped", "G1 X0 Y0 Z0 F#1 *5\n",
       "G1 X0.000000 Y0.000000 Z0.200000 F\n"},
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunWriter(c.program, job).output, c.output);
  }
}

TEST(CompensatedWriterTest, ArcWordsGoOnItsFirstChord) {
  WriterRun run = RunWriter("G0 X1 Y0 Z0\nG3 X0 Y1 I-1 F50 M8\n", MakeSurfaceJob(Flat));
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 92u);
  EXPECT_TRUE(lines[1].ends_with("Z0.200000 F50 M8")) << lines[1];
  for (std::size_t k = 2; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].find('F'), std::string::npos) << lines[k];
  }
}

TEST(CompensatedWriterTest, LinesPassedThroughAsTheReaderLeftThem) {
  struct Case {
    const char* name;
    const char* program;
    const char* output;
  };
  const Case cases[] = {
      {"comment", "(move to start)\n", "(MOVE TO START)\n"},
      {"block number dropped", "N20 M03\n", "M03\n"},
      {"empty line and block number only", "\nN30\n", ""},
      {"modal settings", "n5 g17\nG20\nG28 X0 Y0\n", "G17\nG20\nG28 X0 Y0\n"},
      {"last line without a line feed", "M30", "M30"},
      {"a move without a motion word", "N7 X5 Y5\n", "X5 Y5\n"},
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunWriter(c.program, job).output, c.output);
  }
}

// A copied line can still move the machine. The writer's position used to stay where it
// was, and the next feed move was cut into pieces from a point the machine had left: a
// straight cut at depth that the program never asked for. The axes the copied line names
// are unknown instead (every axis after G28 or G30), and the next move goes to its end
// point as one piece, as written.
TEST(CompensatedWriterTest, CopiedLinesLeaveTheAxesTheyNameUnknown) {
  struct Case {
    const char* name;
    const char* copied;
    const char* next;     // the line after it
    const char* nextOut;  // what is written for that line
  };
  const Case cases[] = {
      {"modal arc after a G2", "X0 Y0 I-5 J0", "G1 X0 Y10", "G1 X0.000000 Y10.000000 Z0.200000"},
      {"motion word after another word", "G90 G1 X5 Z-1", "G1 Y10", "G1 Y10.000000"},
      {"motion word with a blank inside", "G 1 X5", "G1 Y10", "G1 Y10.000000 Z0.200000"},
      {"arc after a plane word", "G17 G2 X1 Y1 I1 J0", "G1 X0 Y10",
       "G1 X0.000000 Y10.000000 Z0.200000"},
      {"block number and an axis word", "N10 X5", "G1 Y10", "G1 Y10.000000 Z0.200000"},
      {"tool length offset", "G43 Z15 H1", "G1 X10", "G1 X10.000000 Y0.000000"},
      {"return to the reference point", "G28", "G1 X10", "G1 X10.000000"},
      {"incremental return", "G91 G28 Z0\nG90", "G1 X10 Y5", "G1 X10.000000 Y5.000000"},
      {"second reference point", "G30", "G1 X10", "G1 X10.000000"},
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string copied = c.copied;
    WriterRun run = RunWriter("G0 X0 Y0 Z0\n" + copied + "\n" + c.next + "\n", job);
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 3u + std::count(copied.begin(), copied.end(), '\n')) << run.output;
    EXPECT_EQ(lines.back(), c.nextOut);
    // No piece starts from where the machine no longer stands.
    EXPECT_TRUE(run.drawing.records.empty());
  }
}

TEST(CompensatedWriterTest, LinesThatMoveNothingKeepThePosition) {
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const char* kept : {"(MOVE TO X5 Y5)", "M3 S1000", "G17", "G28.1", "G4 P1"}) {
    SCOPED_TRACE(kept);
    WriterRun run = RunWriter(std::string("G0 X1 Y1 Z0\n") + kept + "\nG1 X1.03\n", job);
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 4u) << run.output;
    EXPECT_EQ(lines[2], "G1 X1.015000 Y1.000000 Z0.200000");
    EXPECT_EQ(run.result.copied.count, 0u);
  }
}

TEST(CompensatedWriterTest, ArcWithoutCentreIsCopiedAndMovesThePosition) {
  WriterRun run = RunWriter("G0 X0 Y0 Z0\nG2 X10 Y0\nG1 X10.01\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output,
            "G0 X0.000000 Y0.000000 Z0.200000\n"
            "G2X10Y0\n"
            "G1 X10.010000 Y0.000000 Z0.200000\n");
  EXPECT_EQ(run.result.copied.count, 1u);
}

// An arc whose start is not fully known used to be left out of the output, and the
// machine skipped that part of the cut. It is copied as written instead, and the machine
// ends at the point its words give, Z included: the cut after it follows the surface
// from there (its Z used to stay unknown, and that cut went out at depth, without Z).
TEST(CompensatedWriterTest, ArcThatCannotBeDividedIsCopied) {
  struct Case {
    const char* name;
    const char* program;
    const char* output;
  };
  const Case cases[] = {
      {"Z unknown", "G0 X0 Y0\nG2 X10 Y0 Z-1 I5 J0 F80\nG1 X10.01\n",
       "G0 X0.000000 Y0.000000\n"
       "G2X10Y0Z-1I5J0F80\n"
       "G1 X10.010000 Y0.000000 Z-0.800000\n"},
      {"only Y unknown", "G0 X0 Z1\nG3 X1 Y1 I1\nG1 Z0\n",
       "G0 X0.000000 Z1.200000\n"
       "G3X1Y1I1\n"
       "G1 X1.000000 Y1.000000 Z0.200000\n"},
      {"X and Y unknown", "G0 Z1\ng2 x1 y1 i1\nG1 Z0\n",
       "G0 Z1.200000\n"
       "G2X1Y1I1\n"
       "G1 X1.000000 Y1.000000 Z0.200000\n"},
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun run = RunWriter(c.program, job);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.result.copied.count, 1u);
  }
}

TEST(CompensatedWriterTest, CountsMovesCopiedWithoutCompensation) {
  struct Case {
    const char* line;
    bool counted;
  };
  const Case cases[] = {
      {"X5 Y5", true},      // relies on the previous motion word
      {"(NOTE) Z1", true},  // the comment goes first
      {"N7 x1", true},
      {"G90 G1 X5 Z-1", true},  // the motion word is not the first word
      {"G 1 X1", true},         // read as another word, sent as a move
      {"G17 G2 X1 Y1 I1 J0", true},
      {"G43 Z15 H1", true},
      {"G28 X0", true},
      {"G2 X1 Y0", true},            // an arc without centre
      {"G1 Z#2", true},              // a parameter
      {"M3", false},                 // not a move
      {"(X1)", false},               // only a comment
      {"G28", false},                // no axis word: the stored position is the machine's
      {"G2 X0 Y0 I-0.5 J0", false},  // divided, so compensated
      {"G1 X1 Y1 Z1", false},
  };
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriterRun run = RunWriter(std::string("G0 X0 Y0 Z0\n") + c.line + "\n", job);
    EXPECT_EQ(run.result.copied.count, c.counted ? 1u : 0u);
    EXPECT_EQ(run.result.copied.firstLines,
              c.counted ? std::vector<std::int64_t>{2} : std::vector<std::int64_t>{});
  }
}

TEST(CompensatedWriterTest, FirstUncompensatedLineCountsTextLines) {
  // A line longer than a read of 255 characters is still one line.
  const std::string longComment = "(" + std::string(300, 'C') + ")\n";
  WriterRun run =
      RunWriter("G0 X0 Y0 Z0\n" + longComment + "M3\nX5\nG1 X1\nY7\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.result.copied.count, 2u);
  EXPECT_EQ(run.result.copied.firstLines, (std::vector<std::int64_t>{4, 6}));
}

// "G1 Z#2" was read as Z0 and went out as a cut to the surface at Z0. The cut after it
// goes out without Z, at the depth only the controller knows, and is counted too.
TEST(CompensatedWriterTest, ParameterIsCopiedAndItsAxisBecomesUnknown) {
  WriterRun run = RunWriter("G0 X0 Y0 Z1\nG1 Z#2 F100\nG1 X10\nG1 Z-1\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output,
            "G0 X0.000000 Y0.000000 Z1.200000\n"
            "G1Z#2F100\n"
            "G1 X10.000000 Y0.000000\n"
            "G1 X10.000000 Y0.000000 Z-0.800000\n");
  EXPECT_EQ(run.result.copied.count, 2u);
  EXPECT_EQ(run.result.copied.firstLines, (std::vector<std::int64_t>{2, 3}));
  EXPECT_TRUE(run.drawing.records.empty());
}

// dxf2gcode_stretching_cat_arcs.ngc, line 203: divided as a full turn, this arc went out
// as a circle of 4.7 m at cutting depth.
TEST(CompensatedWriterTest, TinyArcFarFromItsCentreIsOnePiece) {
  WriterRun run = RunWriter("G0 X14.394 Y90.853 Z-1\nG2 X14.395 Y90.853 I2179.845 J-4132.814\n",
                            MakeSurfaceJob(Flat, 100));
  EXPECT_EQ(run.output,
            "G0 X14.394000 Y90.853000 Z-0.800000\n"
            "G1 X14.395000 Y90.853000 Z-0.800000\n");
}

TEST(CompensatedWriterTest, FullCircleIsAFullTurnOfChords) {
  WriterRun run = RunWriter("G0 X10 Y0 Z0\nG2 X10 Y0 I-10 J0\n", MakeSurfaceJob(Flat, 20));
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 362u);
  EXPECT_EQ(lines.back(), "G1 X10.000000 Y0.000000 Z0.200000");
  // Clockwise: the first chord heads below the X axis.
  EXPECT_NE(lines[1].find(" Y-"), std::string::npos) << lines[1];
  ASSERT_EQ(run.drawing.records.size(), 361u);
  ExpectRecord(run.drawing.records.front(),
               {10, 0, 0.2F, run.drawing.records[0].x2, run.drawing.records[0].y2, 0.2F});
}

TEST(CompensatedWriterTest, HelicalArcStepsZEvenly) {
  WriterRun run = RunWriter("G0 X1 Y0 Z-1\nG3 X0 Y1 Z-2 I-1 J0\n",
                            MakeSurfaceJob([](double, double) { return 0.0; }));
  std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 92u);
  for (int k = 1; k < 91; ++k) {
    SCOPED_TRACE(k);
    const std::string z = " Z" + FormatFixed(-1.0 + k * (-2.0 - -1.0) / 91, 6);
    const std::string& line = lines[static_cast<std::size_t>(k)];
    EXPECT_TRUE(line.ends_with(z)) << line;
  }
  EXPECT_EQ(lines.back(), "G1 X0.000000 Y1.000000 Z-2.000000");
}

TEST(CompensatedWriterTest, CommentsAreNotReadAsCoordinates) {
  // Read as a Z, "(ZIGZAG)" would plunge the cut to Z0.
  WriterRun run = RunWriter("G0 X0 Y0 Z-1\nG1 X0.01 (ZIGZAG)\n", MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output,
            "G0 X0.000000 Y0.000000 Z-0.800000\n"
            "G1 X0.010000 Y0.000000 Z-0.800000\n");
}

TEST(CompensatedWriterTest, LongOutputLineIsNeverCut) {
  // The numbers written with six decimals and the words carried after them do not fit in
  // 255 characters, although the line read did.
  std::string words;
  for (int k = 0; k < 10; ++k) words += " S12345678901234567890";
  const std::string program = "G0 X-99999 Y-99999 Z-99999" + words + "\n";
  ASSERT_LE(program.size(), 255u);
  WriterRun run = RunWriter(program, MakeSurfaceJob(Flat));
  EXPECT_EQ(run.output, "G0 X-99999.000000 Y-99999.000000 Z-99998.800000" + words + "\n");
  EXPECT_GT(run.output.size(), 255u);
}

TEST(CompensatedWriterTest, LastLineIsHandledOnce) {
  const ProbedJob job = MakeSurfaceJob(Flat);
  for (const char* ending : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(ending));
    WriterRun run = RunWriter(std::string("G0 X0 Y0 Z0\r\nG1 X0.01") + ending, job);
    EXPECT_EQ(run.output,
              "G0 X0.000000 Y0.000000 Z0.200000\n"
              "G1 X0.010000 Y0.000000 Z0.200000\n");
  }
}

}  // namespace
}  // namespace orvane
