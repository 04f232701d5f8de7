// The job a front end starts from and what it takes of the operator: the start values for
// the program folder and SETTINGS.SAV, the operator's input over them (job/JobInput.h),
// and the calibration fitted to the controller. The command line and the dialog assemble
// their job the same way; each tells the operator its own way what the notes say.
#pragma once

#include <optional>
#include <string>

#include "job/JobChanges.h"
#include "job/JobSettings.h"
#include "job/Settings.h"

namespace orvane {

struct LoadedJob {
  JobSettings job;
  SettingsLoad load;  // what the file held that the operator should know of
};

// The start values for `programDir`, then what SETTINGS.SAV there holds.
LoadedJob LoadJob(const std::string& programDir);

struct CalibrationFit {
  JobChanges changes;  // the calibration that fits
  std::string note;    // what the operator is told
};

// The probe cycle's start calibration under a G38.2 controller drops every height by one
// unit: the value that fits the job's controller, when the calibration holds that start
// value; nullopt when it stays. A front end asks only while the operator has not given a
// calibration of their own.
std::optional<CalibrationFit> FitCalibration(const JobSettings& job);

}  // namespace orvane
