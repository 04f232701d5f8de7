#include "surface/CalibrationCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvane {

CalibrationCheck CheckCalibration(std::span<const double> probedZ, double calibration) {
  std::vector<double> heights;
  heights.reserve(probedZ.size());
  for (double z : probedZ) {
    if (std::isfinite(z)) heights.push_back(z);
  }
  CalibrationCheck check;
  if (heights.empty()) return check;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  check.medianAsProbed = *middle;
  check.medianCalibrated = check.medianAsProbed - calibration;
  check.doubtful = std::abs(check.medianAsProbed) < std::abs(check.medianCalibrated);
  return check;
}

}  // namespace orvane
