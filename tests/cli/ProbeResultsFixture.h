// scan.csv for the command-line tests' 4 x 4 grid over (0, 0) - (20, 10): every probe
// reports `height`, in the probing program's serpentine order.
#pragma once

#include <string>

namespace orvane::testing {

inline std::string FlatScan(double height = 1.25) {
  std::string csv;
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      int j = i % 2 == 0 ? k : 3 - k;
      csv += std::to_string(i * 20 / 3.0) + "," + std::to_string(j * 10 / 3.0) + "," +
             std::to_string(height) + "\n";
    }
  }
  return csv;
}

}  // namespace orvane::testing
