#include "commands/JobAssembly.h"

#include "probing/ProbeController.h"

namespace orvane {

LoadedJob LoadJob(const std::string& programDir) {
  LoadedJob loaded{MakeStartJob(programDir), {}};
  loaded.load = LoadSettings(loaded.job);
  return loaded;
}

std::optional<CalibrationFit> FitCalibration(const JobSettings& job) {
  const std::optional<double> fitting =
      CalibrationForController(job.controller.get(), job.probeCalibration);
  if (!fitting) return std::nullopt;
  CalibrationFit fit;
  fit.changes.calibration = *fitting;
  fit.note = CalibrationSetNote(job.controller.get());
  return fit;
}

}  // namespace orvane
