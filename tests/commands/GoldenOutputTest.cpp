// Whole outputs of Browse and Run on a small program with arcs, compared with files a
// person has read. To regenerate them on purpose after a deliberate change, run
//   ORVANE_UPDATE_GOLDEN=1 build/tests/test_commands --gtest_filter='GoldenOutputTest.*'
// and read the diff of tests/data/golden/ before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/BrowseCommand.h"
#include "commands/JobFiles.h"
#include "commands/MapCommand.h"
#include "commands/RunCommand.h"
#include "job/JobChanges.h"
#include "probing/ProbeController.h"
#include "support/FakeUi.h"
#include "support/LidJob.h"
#include "support/ProbedJob.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "surface/HeightMap.h"
#include "text/Number.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::ReadFileBytes;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kGoldenDir = std::string(ORVANE_TEST_DATA_DIR) + "/golden/";

// The lines that differ, as "-expected" and "+actual" with their line numbers, from a
// longest-common-subsequence alignment, so that one extra line shows as one line.
std::string LineDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = SplitLines(expected);
  const std::vector<std::string> b = SplitLines(actual);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  constexpr int kMaxShown = 40;
  std::string diff;
  int shown = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  while ((i < n || j < m) && shown < kMaxShown) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i;
      ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      diff += "+" + std::to_string(j + 1) + ": " + b[j] + "\n";
      ++j;
      ++shown;
    } else {
      diff += "-" + std::to_string(i + 1) + ": " + a[i] + "\n";
      ++i;
      ++shown;
    }
  }
  if (shown == kMaxShown) diff += "... (more differences)\n";
  return diff;
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
  const std::string path = kGoldenDir + name;
  const char* update = std::getenv("ORVANE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteFileBytes(path, actual);
    std::cout << "regenerated " << path << "\n";
    return;
  }
  ASSERT_TRUE(testing::FileExists(path)) << path << " is missing; see the top of this file";
  const std::string expected = ReadFileBytes(path);
  EXPECT_TRUE(expected == actual) << name << " differs (-golden +actual):\n"
                                  << LineDiff(expected, actual);
}

// `text` with every mention of a file in `folder` as "PROGRAM_DIR/": the modal reading's
// first line and LinuxCNC's probing program name files in a folder that changes from run
// to run, joined by the platform's separator.
std::string WithoutFolder(std::string text, const std::string& folder) {
  const std::string prefix = folder + kPathSeparator;
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix)) {
    text.replace(at, prefix.size(), "PROGRAM_DIR/");
  }
  return text;
}

// A tilted, slightly warped surface, probed on a grid whose positions are a little
// irregular, as measured positions are.
void ProbeSurface(testing::ProbedJob& job) {
  job.xPoints = job.yPoints = 8;
  job.surface.zMax = -kUnset;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double jitter = 0.002 * ((i * 7 + j * 3) % 5 - 2);
      const double x = job.xStart + (job.xEnd - job.xStart) * i / 7 + jitter;
      const double y = job.yStart + (job.yEnd - job.yStart) * j / 7 - jitter;
      const double z = 0.05 * (x - 2) - 0.03 * (y - 2) + 0.2 * (x - 2.4) * (x - 2.4) -
                       0.1 * (y - 2.2) * (y - 2.2);
      job.surface.grid.at(i, j) = {x, y, z};
      job.surface.zMax = std::max(job.surface.zMax, z);
    }
  }
}

// The pieces of a segment file, one line each: first point, then second point. (The
// header is Run's to write.)
std::string DecodePieces(const std::string& path) {
  SegmentData data;
  EXPECT_TRUE(LoadSegmentFile(path, data));
  std::string text;
  for (const SegmentRecord& r : data.records) {
    for (float v : {r.x1, r.y1, r.z1, r.x2, r.y2, r.z2}) {
      AppendFixed(text, static_cast<double>(v), 6);
      text += ' ';
    }
    text.back() = '\n';
  }
  return text;
}

struct JobOutputs {
  std::string program;   // the compensated program
  std::string modified;  // the pieces of DRAWNG.TMP
  std::uint64_t uncompensatedMoves = 0;
};

// Browse (adopting the extent as the probe area), then the writer's part of Run, by
// default read the strict way and split into fixed pieces as the first golden files were
// made.
JobOutputs BrowseAndRun(const std::string& program, bool modal = false,
                        std::optional<LengthUnits> mapUnits = std::nullopt) {
  TempDir dir;
  WriteFileBytes(dir.File("LID.TAP"), program);
  testing::ProbedJob job = MakeStartJob(dir.path());
  job.reading = modal ? Reading::kModal : Reading::kStrict;
  job.splitRule = modal ? SplitRule::kSurface : SplitRule::kFixed;
  FakeUi ui;
  ui.answers[Question::kAdoptExtent] = true;
  SegmentWriter segments;
  const ProgramScan scan = ScanProgramFile(dir.File("LID.TAP"), job, ui, segments);
  EXPECT_TRUE(scan.outcome.succeeded);
  TakeChanges(job, scan.outcome.changes);
  ProbeSurface(job);

  auto input = TextLineReader::Open(dir.File("LID.TAP"));
  OutputFile output;
  EXPECT_TRUE(output.Open(dir.File("LID_RUN.TAP")));
  segments.BeginSegmentFile(dir.File(kModifiedSegmentFile));
  HeightMap heights(job, job.surface);
  const CompensationReport report =
      WriteCompensatedGCode(*input, output, job, heights, segments, JobFiles(job).scan, mapUnits);
  segments.FinishSegmentFile(0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(output.Commit());
  EXPECT_EQ(ui.questions, std::vector<Question>{Question::kAdoptExtent});

  JobOutputs outputs;
  outputs.program = WithoutFolder(ReadFileBytes(dir.File("LID_RUN.TAP")), dir.path());
  outputs.modified = DecodePieces(dir.File(kModifiedSegmentFile));
  outputs.uncompensatedMoves = report.copied.count;
  return outputs;
}

// A map whose record gives the program's own units (both golden programs state G21) is
// read as ever: not a byte of either reading's output changes.
TEST(GoldenOutputTest, AMapRecordedInTheProgramsUnitsChangesNoByte) {
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal, surface split" : "strict, fixed pieces");
    const std::string name = modal ? "modal_part" : "lid_arcs";
    const std::string program = ReadFileBytes(kGoldenDir + name + ".nc");
    ASSERT_FALSE(program.empty());
    const JobOutputs outputs = BrowseAndRun(program, modal, LengthUnits::kMillimetres);
    ExpectMatchesGolden(outputs.program, name + "_RUN.nc");
    ExpectMatchesGolden(outputs.modified, name + ".drawng.txt");
  }
}

TEST(GoldenOutputTest, LidWithArcs) {
  const std::string program = ReadFileBytes(kGoldenDir + "lid_arcs.nc");
  ASSERT_FALSE(program.empty());
  JobOutputs outputs = BrowseAndRun(program);
  ExpectMatchesGolden(outputs.program, "lid_arcs_RUN.nc");
  ExpectMatchesGolden(outputs.modified, "lid_arcs.drawng.txt");
  // "N110 X2.5" and the arc "N120 G2 X2.6 Y2.3" without a centre.
  EXPECT_EQ(outputs.uncompensatedMoves, 2u);
}

// The modal reading with the surface split, the defaults, on a program of the constructs
// it follows: G91 steps, modal moves, R and I J arcs, an arc in G18, a drilling cycle.
TEST(GoldenOutputTest, ModalPart) {
  const std::string program = ReadFileBytes(kGoldenDir + "modal_part.nc");
  ASSERT_FALSE(program.empty());
  JobOutputs outputs = BrowseAndRun(program, /*modal=*/true);
  ExpectMatchesGolden(outputs.program, "modal_part_RUN.nc");
  ExpectMatchesGolden(outputs.modified, "modal_part.drawng.txt");
  EXPECT_EQ(outputs.uncompensatedMoves, 0u);
}

// The probing program Map writes for each controller, for the worked example's job
// (testing::MakeLidJob: a 4 x 4 grid, a probe offset, a calibration) and a program that
// states G21.
TEST(GoldenOutputTest, ProbingPrograms) {
  const std::pair<ProbeController, const char*> cases[] = {
      {ProbeController::kCycle, "probe_cycle_MAP.nc"},
      {ProbeController::kLinuxCnc, "probe_linuxcnc_MAP.nc"},
      {ProbeController::kGrbl, "probe_grbl_MAP.nc"},
  };
  for (const auto& [controller, golden] : cases) {
    SCOPED_TRACE(golden);
    TempDir dir;
    JobSettings job = testing::MakeLidJob(dir.path());
    job.controller = controller;
    job.probeDepth = 4;
    job.probeFeed = 25;
    FakeUi ui;
    ui.pathText = dir.File("lid.nc");
    WriteFileBytes(ui.pathText, "G21\nG0 X10 Y5\nG1 Z-1 F100\nG1 X40 Y35\n");
    ASSERT_TRUE(ui.Show(MapCommand(job, testing::LidExtent(), ui.pathText, ui)).succeeded);
    ExpectMatchesGolden(WithoutFolder(ReadFileBytes(dir.File("lid_MAP.nc")), dir.path()), golden);
  }
}

TEST(GoldenOutputTest, WindowsLineEndsGiveTheSameOutputs) {
  const std::string program = ReadFileBytes(kGoldenDir + "lid_arcs.nc");
  std::string crlf;
  for (char c : program) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  JobOutputs lf = BrowseAndRun(program);
  JobOutputs windows = BrowseAndRun(crlf);
  EXPECT_EQ(windows.program, lf.program);
  EXPECT_EQ(windows.modified, lf.modified);
}

}  // namespace
}  // namespace orvane
