// A calibration that does not fit the probe results: G38.2 results, taken with Z zero
// set on the work by the probe itself, lie near 0 as they are; read with the probe
// cycle's calibration (1) they all drop by one unit, and so would every depth of the cut.
#pragma once

#include <span>

namespace orvane {

struct CalibrationCheck {
  double medianAsProbed = 0.0;    // the median Z of the results as the controller wrote them
  double medianCalibrated = 0.0;  // the same, the calibration taken off
  // The results lie nearer 0 before the calibration is taken off than after.
  bool doubtful = false;
};

// `probedZ`: the Z of every result as read from scan.csv (NaN and infinities left out).
CalibrationCheck CheckCalibration(std::span<const double> probedZ, double calibration);

}  // namespace orvane
