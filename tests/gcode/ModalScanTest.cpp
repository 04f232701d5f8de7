// Browse with the modal reading: the extent and toolpath of a program that relies on
// modal motion, drilling cycles and R arcs, and the offer of the modal reading when the
// strict reading would leave moves uncompensated.
#include <gtest/gtest.h>

#include <string>

#include "commands/BrowseCommand.h"
#include "job/JobChanges.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::TempDir;
using testing::WriteFileBytes;

// Modal moves after the first line, a drilling cycle and an R arc: the strict reading
// sees a single point.
constexpr const char* kModalProgram =
    "N1 G0 X0 Y0 Z5\n"
    "N2 G1 Z-1 F100\n"
    "N3 X20\n"
    "N4 Y10\n"
    "N5 G3 X0 Y10 R10\n"
    "N6 G0 Z5\n"
    "N7 G81 X5 Y5 Z-4 R2\n"
    "N8 G80\n";

struct Browse {
  explicit Browse(bool modal) : job(MakeStartJob(dir.path())) {
    WriteFileBytes(dir.File("PART.TAP"), kModalProgram);
    job.reading = modal ? Reading::kModal : Reading::kStrict;
  }
  void Run() {
    const ProgramScan scan = ScanProgramFile(dir.File("PART.TAP"), job, ui, segments);
    TakeChanges(job, scan.outcome.changes);
    ASSERT_TRUE(scan.read);
    extent = scan.extent;
    ASSERT_TRUE(LoadSegmentFile(dir.File(kOriginalSegmentFile), drawing));
  }
  TempDir dir;
  JobSettings job;
  ProgramExtent extent;
  FakeUi ui;
  SegmentWriter segments;
  SegmentData drawing;
};

void ExpectModalExtent(const ProgramExtent& extent) {
  // The R arc, a half circle about (10, 10), reaches Y 20; the hole reaches Z -4.
  EXPECT_EQ(extent.min.x, 0.0);
  EXPECT_EQ(extent.max.x, 20.0);
  EXPECT_EQ(extent.min.y, 0.0);
  EXPECT_NEAR(extent.max.y, 20.0, 1e-3);
  EXPECT_EQ(extent.min.z, -4.0);
  EXPECT_EQ(extent.max.z, 5.0);
}

TEST(ModalScanTest, TheExtentOfAModalProgramIsItsRealExtent) {
  Browse browse(/*modal=*/true);
  browse.Run();
  ExpectModalExtent(browse.extent);
  // Feed moves: the plunge, two sides, the arc's chords, the hole.
  EXPECT_GT(browse.drawing.records.size(), 4u);
  EXPECT_TRUE(browse.ui.modalOffers.empty());
}

TEST(ModalScanTest, StrictReadingOffersTheModalOneAndScansAgainWhenTaken) {
  for (bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken" : "declined");
    Browse browse(/*modal=*/false);
    browse.ui.takeModalReading = take;
    browse.Run();
    // N3, N4 and N7 move without a motion word first on the line; N5 starts with G3 once
    // its block number is dropped.
    EXPECT_EQ(browse.ui.modalOffers,
              std::vector<std::string>{"This program has 3 moves that the strict reading leaves "
                                       "uncompensated (first at line 3). Read it as modal "
                                       "G-code?"});
    EXPECT_EQ(browse.job.reading.get(), take ? Reading::kModal : Reading::kStrict);
    if (take) {
      ExpectModalExtent(browse.extent);
    } else {
      EXPECT_EQ(browse.extent.max.x, 0.0);  // the strict reading's single point
    }
  }
}

TEST(ModalScanTest, NoOfferForAProgramTheStrictReadingCovers) {
  Browse browse(/*modal=*/false);
  WriteFileBytes(browse.dir.File("PART.TAP"), "G0 X0 Y0 Z5\nG1 Z-1 F100\nG1 X20\nM5\nG0 Z5\n");
  browse.Run();
  EXPECT_TRUE(browse.ui.modalOffers.empty());
}

}  // namespace
}  // namespace orvane
