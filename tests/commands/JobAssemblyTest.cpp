// The job a front end starts from, and the calibration fitted to the controller.
#include "commands/JobAssembly.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

// The start values for the folder, then its SETTINGS.SAV, with what the file held that the
// operator should know of.
TEST(JobAssemblyTest, LoadsTheFoldersSettingsOverTheStartValues) {
  TempDir dir;
  const LoadedJob fresh = LoadJob(dir.path());
  EXPECT_FALSE(fresh.load.read);
  EXPECT_EQ(fresh.job.programDir, dir.path());
  EXPECT_EQ(fresh.job.lastDir, dir.path());

  WriteFileBytes(dir.File("SETTINGS.SAV"), "PDIR=/jobs\nXSEL=1\nXPTS=5\nXEND=60\nSVER=2\n");
  const LoadedJob loaded = LoadJob(dir.path());
  EXPECT_TRUE(loaded.load.read);
  EXPECT_EQ(loaded.job.programDir, dir.path());
  EXPECT_EQ(loaded.job.lastDir, "/jobs");
  EXPECT_EQ(loaded.job.xEnd, 60);
  EXPECT_EQ(loaded.job.xPoints, 8);  // XPTS=5 does not round to XSEL=1: its 8 are taken
  EXPECT_NE(loaded.load.pointCountsNote.find("XPTS=5 does not round to XSEL=1"), std::string::npos)
      << loaded.load.pointCountsNote;
}

TEST(JobAssemblyTest, FitsTheProbeCyclesStartCalibrationToAG38Controller) {
  struct Case {
    const char* name;
    ControllerSetting controller;
    double calibration;
    std::optional<double> fitted;
  };
  const Case cases[] = {
      {"the probe cycle keeps its own", ControllerSetting(ProbeController::kCycle), 1.0,
       std::nullopt},
      {"LinuxCNC: 0", ControllerSetting(ProbeController::kLinuxCnc), 1.0, 0.0},
      {"grbl: 0", ControllerSetting(ProbeController::kGrbl), 1.0, 0.0},
      {"a value of the operator's stays", ControllerSetting(ProbeController::kGrbl), 0.5,
       std::nullopt},
      {"a controller no entry names", ControllerSetting::FromStored(7), 1.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings job = MakeStartJob("/jobs/lid");
    job.controller = c.controller;
    job.probeCalibration = c.calibration;
    const std::optional<CalibrationFit> fit = FitCalibration(job);
    ASSERT_EQ(fit.has_value(), c.fitted.has_value());
    if (!fit) continue;
    EXPECT_EQ(fit->changes.calibration, c.fitted);
    EXPECT_TRUE(fit->changes.area == std::nullopt && !fit->changes.sizesUnits);
    EXPECT_EQ(fit->note.rfind("Probe Calibration set to 0 for ", 0), 0u) << fit->note;
    TakeChanges(job, fit->changes);
    EXPECT_EQ(job.probeCalibration, *c.fitted);
  }
}

}  // namespace
}  // namespace orvane
