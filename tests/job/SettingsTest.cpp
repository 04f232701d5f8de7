#include "job/Settings.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <clocale>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "job/PointCountLines.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class SettingsTest : public ::testing::Test {
 protected:
  JobSettings LoadFrom(const std::string& text) {
    WriteFileBytes(SettingsPath(job_), text);
    JobSettings loaded = MakeStartJob(dir_.path());
    LoadSettings(loaded);
    return loaded;
  }

  TempDir dir_;
  JobSettings job_ = MakeStartJob(dir_.path());
};

TEST_F(SettingsTest, FirstRunSavesTheStartValues) {
  ASSERT_TRUE(SaveSettings(job_));
  EXPECT_EQ(ReadFileBytes(SettingsPath(job_)),
            "PDIR=" + dir_.path() +
                "\n"
                "XSEL=0\nYSEL=0\nXSTR=0.0000\nYSTR=0.0000\nXEND=0.0000\nYEND=0.0000\n"
                "XOFF=0.0000\nYOFF=0.0000\nPCLR=2.0000\nPCAL=1.0000\nARUN=1\nMODL=1\n"
                "CTRL=0\nPDEP=4.0000\nPFED=10.0000\nPUNT=0\nSPLT=1\nHMAP=0\nHEXG=0\nHCOL=0\n"
                "XPTS=4\nYPTS=4\nSUNT=0\nRETR=0\nSEEK=60.0000\nLTCH=0.2000\nTUCH=0\n"
                "RAPD=1000.0000\nSVER=2\n");
}

// Every save wrote MODL and SPLT before the version line existed, so a 0 there says
// only that the operator never chose: such a file takes the safe defaults once; a file
// with the version line keeps what it says.
TEST_F(SettingsTest, ReadingAndSplitDefaultsReplaceTheChoicesOfAFileWithoutAVersion) {
  struct Case {
    const char* name;
    std::string text;
    Reading reading;
    SplitRule split;
    bool readingDefaulted;
    bool splitDefaulted;
  };
  using enum Reading;
  using enum SplitRule;
  const Case cases[] = {
      {"the original twelve lines", "XSTR=1\nPCAL=1\nARUN=1\n", kModal, kSurface, false, false},
      {"strict and fixed, no version", "MODL=0\nSPLT=0\n", kModal, kSurface, true, true},
      {"only the split, no version", "MODL=1\nSPLT=0\n", kModal, kSurface, false, true},
      {"strict and fixed, chosen", "MODL=0\nSPLT=0\nSVER=2\n", kStrict, kFixed, false, false},
      {"version line first", "sver=2\nMODL=0\nSPLT=0\n", kStrict, kFixed, false, false},
      {"older version number", "MODL=0\nSPLT=0\nSVER=1\n", kModal, kSurface, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(SettingsPath(job_), c.text);
    JobSettings loaded = MakeStartJob(dir_.path());
    const SettingsLoad load = LoadSettings(loaded);
    EXPECT_TRUE(load.read);
    EXPECT_EQ(loaded.reading.get(), c.reading);
    EXPECT_EQ(loaded.splitRule.get(), c.split);
    EXPECT_EQ(load.readingDefaulted, c.readingDefaulted);
    EXPECT_EQ(load.splitDefaulted, c.splitDefaulted);
    EXPECT_EQ(DefaultsRenewedNote(load).empty(), !c.readingDefaulted && !c.splitDefaulted);
  }
  // Saved again, the file holds the version line and the choice from then on.
  JobSettings loaded = MakeStartJob(dir_.path());
  WriteFileBytes(SettingsPath(job_), "MODL=0\nSPLT=0\n");
  LoadSettings(loaded);
  loaded.reading = Reading::kStrict;
  ASSERT_TRUE(SaveSettings(loaded));
  JobSettings again = MakeStartJob(dir_.path());
  EXPECT_FALSE(LoadSettings(again).readingDefaulted);
  EXPECT_EQ(again.reading.get(), Reading::kStrict);
  EXPECT_EQ(again.splitRule.get(), SplitRule::kSurface);
}

// A choice is read once into what the program acts on; a line the program reads one way
// but that spells it another, or that names no choice, is written back as the file held
// it until the choice is set again.
TEST_F(SettingsTest, ChoicesReadAsTheirTypeAndWrittenBackAsTheFileHeldThem) {
  WriteFileBytes(SettingsPath(job_),
                 "ARUN=5\nMODL=-2\nCTRL=7\nPUNT=3\nSPLT=9\nHMAP=2\nHEXG=11\nHCOL=-1\nSVER=2\n");
  JobSettings loaded = MakeStartJob(dir_.path());
  LoadSettings(loaded);
  EXPECT_TRUE(loaded.autoRun.get());
  EXPECT_EQ(loaded.reading.get(), Reading::kModal);
  EXPECT_EQ(loaded.controller.get(), std::nullopt);
  EXPECT_EQ(loaded.probeUnits.get(), std::nullopt);
  EXPECT_EQ(loaded.splitRule.get(), std::nullopt);
  EXPECT_TRUE(loaded.heightMapShown.get());
  EXPECT_EQ(loaded.heightExaggeration.get(), Exaggeration::kTrue);
  EXPECT_TRUE(loaded.pathByHeight.get());
  const std::string written = FormatSettings(loaded);
  EXPECT_NE(written.find("\nARUN=5\nMODL=-2\nCTRL=7\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nPUNT=3\nSPLT=9\nHMAP=2\nHEXG=11\nHCOL=-1\n"), std::string::npos)
      << written;

  // Set again, a choice is written as the program spells it.
  loaded.autoRun = true;
  loaded.controller = ProbeController::kLinuxCnc;
  loaded.splitRule = SplitRule::kFixed;
  loaded.heightExaggeration = Exaggeration::kHundred;
  const std::string renewed = FormatSettings(loaded);
  EXPECT_NE(renewed.find("\nARUN=1\nMODL=-2\nCTRL=1\n"), std::string::npos) << renewed;
  EXPECT_NE(renewed.find("\nPUNT=3\nSPLT=0\nHMAP=2\nHEXG=2\n"), std::string::npos) << renewed;
}

// A file from before the sizes' units were kept holds its sizes in the units of the job
// that used them last: not known, and written back so ("SUNT=-1") until they are set.
TEST_F(SettingsTest, SizesUnitsAreNotKnownInAFileWithoutThem) {
  const struct {
    const char* text;
    std::optional<LengthUnits> units;
  } cases[] = {
      {"PCLR=0.1000\nSVER=2\n", std::nullopt},
      {"PCLR=0.1000\nSUNT=1\nSVER=2\n", LengthUnits::kInches},
      {"SUNT=0\n", LengthUnits::kMillimetres},
      {"SUNT=4\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const JobSettings loaded = LoadFrom(c.text);
    EXPECT_EQ(loaded.sizesUnits.get(), c.units);
  }
  EXPECT_NE(FormatSettings(LoadFrom("SVER=2\n")).find("\nSUNT=-1\n"), std::string::npos);
  // No file at all: a new job, its sizes the millimetre defaults.
  JobSettings fresh = MakeStartJob(dir_.path() + "/none");
  LoadSettings(fresh);
  EXPECT_EQ(fresh.sizesUnits.get(), LengthUnits::kMillimetres);
}

// The seek feed, the latch and the rapid rate came after SUNT: a file that keeps its
// sizes in inches but has no line for one of them takes its inch default, never the
// millimetre one read as inches (60 in/min of seek, 0.2 in of latch).
TEST_F(SettingsTest, SizesAddedLaterTakeTheDefaultOfTheFilesUnits) {
  const struct {
    const char* name;
    const char* text;
    double seekFeed, latch, rapidRate;
  } cases[] = {
      {"inch sizes, no lines for them", "PCLR=0.1000\nSUNT=1\nSVER=2\n", 2, 0.008, 40},
      {"inch sizes, the seek feed given", "SEEK=1.5000\nSUNT=1\n", 1.5, 0.008, 40},
      {"millimetre sizes, no lines", "SUNT=0\n", 60, 0.2, 1000},
      // Not known: as they stand, which Map converts as it converts the older sizes.
      {"units not known", "PCLR=0.1000\n", 60, 0.2, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const JobSettings loaded = LoadFrom(c.text);
    EXPECT_EQ(loaded.seekFeed, c.seekFeed);
    EXPECT_EQ(loaded.latchDistance, c.latch);
    EXPECT_EQ(loaded.rapidRate, c.rapidRate);
  }
}

TEST_F(SettingsTest, MissingFileLeavesTheStartValues) {
  JobSettings job = MakeStartJob(dir_.path());
  job.xStart = 5.0;
  LoadSettings(job);
  EXPECT_EQ(job.xStart, 5.0);
  EXPECT_EQ(job.lastDir, dir_.path());
}

TEST_F(SettingsTest, RoundTripKeepsEveryValueAndWritesTheSameLines) {
  job_.lastDir = "/jobs/lid parts";
  job_.xPoints = 37;
  job_.yPoints = 16;
  job_.xStart = -12.5;
  job_.yStart = 5.25;
  job_.xEnd = 100.0;
  job_.yEnd = 35.125;
  job_.xOffset = 1.5;
  job_.yOffset = -2.0;
  job_.probeClearance = 3.0;
  job_.probeCalibration = 0.75;
  job_.autoRun = false;
  job_.controller = ProbeController::kGrbl;
  job_.probeDepth = 4.5;
  job_.probeFeed = 120.25;
  job_.probeUnits = LengthUnits::kInches;
  job_.splitRule = SplitRule::kSurface;
  job_.heightMapShown = true;
  job_.heightExaggeration = Exaggeration::kAutomatic;
  job_.pathByHeight = true;
  job_.sizesUnits = LengthUnits::kInches;
  job_.machineRetract = true;
  job_.seekFeed = 2.25;
  job_.latchDistance = 0.01;
  job_.singleTouch = true;
  job_.rapidRate = 80;
  ASSERT_TRUE(SaveSettings(job_));
  std::string first = ReadFileBytes(SettingsPath(job_));

  JobSettings loaded = MakeStartJob(dir_.path());
  LoadSettings(loaded);
  EXPECT_EQ(loaded.lastDir, "/jobs/lid parts");
  EXPECT_EQ(loaded.xPoints, 37);
  EXPECT_EQ(loaded.yPoints, 16);
  EXPECT_EQ(loaded.xStart, -12.5);
  EXPECT_EQ(loaded.yEnd, 35.125);
  EXPECT_EQ(loaded.yOffset, -2.0);
  EXPECT_EQ(loaded.probeClearance, 3.0);
  EXPECT_EQ(loaded.probeCalibration, 0.75);
  EXPECT_EQ(loaded.autoRun.get(), false);
  EXPECT_EQ(loaded.controller.get(), ProbeController::kGrbl);
  EXPECT_EQ(loaded.probeDepth, 4.5);
  EXPECT_EQ(loaded.probeFeed, 120.25);
  EXPECT_EQ(loaded.probeUnits.get(), LengthUnits::kInches);
  EXPECT_EQ(loaded.splitRule.get(), SplitRule::kSurface);
  EXPECT_EQ(loaded.heightMapShown.get(), true);
  EXPECT_EQ(loaded.heightExaggeration.get(), Exaggeration::kAutomatic);
  EXPECT_EQ(loaded.pathByHeight.get(), true);
  EXPECT_EQ(loaded.sizesUnits.get(), LengthUnits::kInches);
  EXPECT_EQ(loaded.machineRetract.get(), true);
  EXPECT_EQ(loaded.seekFeed, 2.25);
  EXPECT_EQ(loaded.latchDistance, 0.01);
  EXPECT_EQ(loaded.singleTouch.get(), true);
  EXPECT_EQ(loaded.rapidRate, 80);
  EXPECT_NE(first.find("\nXSEL=8\nYSEL=3\n"), std::string::npos) << first;
  EXPECT_NE(
      first.find("\nPUNT=1\nSPLT=1\nHMAP=1\nHEXG=3\nHCOL=1\nXPTS=37\nYPTS=16\nSUNT=1\nRETR=1\n"
                 "SEEK=2.2500\nLTCH=0.0100\nTUCH=1\nRAPD=80.0000\nSVER=2\n"),
      std::string::npos)
      << first;
  ASSERT_TRUE(SaveSettings(loaded));
  EXPECT_EQ(ReadFileBytes(SettingsPath(loaded)), first);
}

TEST_F(SettingsTest, ReaderRules) {
  struct Case {
    const char* name;
    std::string text;
    double xStart;
    int xPoints;
    int autoRun;
    std::string lastDir;
  };
  const std::string d = dir_.path();
  const Case cases[] = {
      {"lower-case keys", "pdir=/a\nxstr=7.5\nxsel=3\narun=0\n", 7.5, 16, 0, "/a"},
      {"CR LF line ends", "PDIR=/b\r\nXSTR=2\r\n", 2.0, 4, 1, "/b"},
      {"last key wins", "XSTR=1\nXSTR=2\nXSEL=9\nXSEL=1\n", 2.0, 8, 1, d},
      {"blank before = matches no key", "XSTR =5\n", 0.0, 4, 1, d},
      {"damaged value reads as 0", "XSTR=abc\nXSEL=x\n", 0.0, 4, 1, d},
      {"any non-zero flag kept", "ARUN=5\n", 0.0, 4, 5, d},
      {"last line without line feed", "XSTR=4", 4.0, 4, 1, d},
      {"spaces in the folder kept", "PDIR= /x y \n", 0.0, 4, 1, " /x y "},
      {"comma is no decimal separator", "XSTR=3,5\n", 3.0, 4, 1, d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings loaded = LoadFrom(c.text);
    EXPECT_EQ(loaded.xStart, c.xStart);
    EXPECT_EQ(loaded.xPoints, c.xPoints);
    EXPECT_EQ(loaded.autoRun.stored(), c.autoRun);
    EXPECT_EQ(loaded.autoRun.get(), c.autoRun != 0);
    EXPECT_EQ(loaded.lastDir, c.lastDir);
  }
}

// XSEL and YSEL hold the nearest of the old lists' 4, 8, ... 200 points, for the Orvane
// that reads only the twelve lines; XPTS and YPTS the exact counts. Every count from 2
// to 200 comes back as it was saved.
TEST_F(SettingsTest, EveryPointCountIsSavedExactlyAndAsTheNearestListEntry) {
  for (int count = kMinGridPoints; count <= kMaxGridPoints; ++count) {
    SCOPED_TRACE(count);
    job_.xPoints = count;
    job_.yPoints = kMaxGridPoints + kMinGridPoints - count;
    const std::string text = FormatSettings(job_);
    const std::int32_t entry = PointListEntry(count);
    ASSERT_NE(text.find("\nXSEL=" + std::to_string(entry) + "\n"), std::string::npos) << text;
    ASSERT_NE(text.find("\nXPTS=" + std::to_string(count) + "\n"), std::string::npos) << text;
    // The entry's count lies within 2 of the count; halfway, and below 4, it is the larger.
    const int listed = PointCountOfEntry(entry);
    ASSERT_LE(std::abs(listed - count), 2);
    if (std::abs(listed - count) == 2 || count < 4) {
      ASSERT_GT(listed, count);
    }
    if (count % 4 == 0) {
      ASSERT_EQ(listed, count);
    }

    ASSERT_TRUE(SaveSettings(job_));
    JobSettings loaded = MakeStartJob(dir_.path());
    const SettingsLoad load = LoadSettings(loaded);
    ASSERT_EQ(loaded.xPoints, job_.xPoints);
    ASSERT_EQ(loaded.yPoints, job_.yPoints);
    ASSERT_EQ(load.pointCountsNote, "");
  }
}

TEST_F(SettingsTest, PointCountsDecodedFromTheListEntryAndTheExactCount) {
  struct Case {
    const char* name;
    std::string text;
    int xPoints;
    int yPoints;
    std::string note;
  };
  const std::string kTaken = "SETTINGS.SAV: ";
  const Case cases[] = {
      {"an older file: the entries alone", "XSEL=8\nYSEL=49\n", 36, 200, ""},
      {"neither line: the start counts", "XSTR=1\n", 4, 4, ""},
      {"exact counts that round to the entries", "XSEL=8\nXPTS=35\nYSEL=0\nYPTS=2\n", 35, 2, ""},
      {"exact count before its entry", "XPTS=35\nXSEL=8\n", 35, 4, ""},
      {"halfway counts go with the larger entry", "XSEL=8\nXPTS=34\nYSEL=2\nYPTS=10\n", 34, 10, ""},
      {"3 is stored as 4", "YSEL=0\nYPTS=3\n", 4, 3, ""},
      {"an exact count without an entry", "XPTS=7\n", 7, 4, ""},
      {"an entry outside the lists reads as 4 points", "XSEL=60\nYSEL=-1\n", 4, 4, ""},
      {"an exact count that does not round to its entry", "XSEL=1\nXPTS=35\n", 8, 4,
       kTaken + "XPTS=35 does not round to XSEL=1: 8 points along X taken, as XSEL=1 gives"},
      {"the next step up is not the entry", "YSEL=8\nYPTS=38\n", 4, 36,
       kTaken + "YPTS=38 does not round to YSEL=8: 36 points along Y taken, as YSEL=8 gives"},
      {"no count rounds to an entry outside the lists", "XSEL=60\nXPTS=35\n", 4, 4,
       kTaken + "XPTS=35 does not round to XSEL=60: 4 points along X taken, as XSEL=60 gives"},
      {"exact counts no grid has", "XSEL=49\nXPTS=500\nYPTS=1\n", 200, 4,
       kTaken +
           "XPTS=500 is not a count from 2 to 200: 200 points along X taken, as XSEL=49 gives; "
           "YPTS=1 is not a count from 2 to 200: 4 points along Y taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(SettingsPath(job_), c.text);
    JobSettings loaded = MakeStartJob(dir_.path());
    const SettingsLoad load = LoadSettings(loaded);
    EXPECT_EQ(loaded.xPoints, c.xPoints);
    EXPECT_EQ(loaded.yPoints, c.yPoints);
    EXPECT_EQ(load.pointCountsNote, c.note);
  }
}

TEST_F(SettingsTest, LongFolderIsCutAt250AndItsRestReadAsALineOfItsOwn) {
  std::string folder = "/" + std::string(249, 'a') + "XSTR=9";
  JobSettings loaded = LoadFrom("PDIR=" + folder + "\n");
  EXPECT_EQ(loaded.lastDir, folder.substr(0, 250));
  EXPECT_EQ(loaded.xStart, 9.0);  // the rest of the line began with a key
}

TEST_F(SettingsTest, SaveThatFailsPartWayKeepsTheOldFile) {
  const std::string old = "XSTR=1.0000\n";
  WriteFileBytes(SettingsPath(job_), old);
#ifdef _WIN32
  GTEST_SKIP() << "needs a file size limit (setrlimit)";
#else
  // Files may not grow past 32 bytes: the new file's write fails part-way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = SaveSettings(job_);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFileBytes(SettingsPath(job_)), old);
#endif
}

TEST_F(SettingsTest, SaveFailsWhenTheSettingsPathIsAFolder) {
  ASSERT_TRUE(std::filesystem::create_directory(SettingsPath(job_)));
  EXPECT_FALSE(SaveSettings(job_));
}

TEST_F(SettingsTest, RoundTripUnderACommaDecimalLocale) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
  }
  job_.xStart = 12.3457;
  bool ok = SaveSettings(job_);
  JobSettings loaded = MakeStartJob(dir_.path());
  LoadSettings(loaded);
  std::string text = ReadFileBytes(SettingsPath(job_));
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(ok);
  EXPECT_NE(text.find("XSTR=12.3457\n"), std::string::npos);
  EXPECT_EQ(loaded.xStart, 12.3457);
}

}  // namespace
}  // namespace orvane
