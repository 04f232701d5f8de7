// scan.csv as the probing program's results come back: one line per grid point, in the
// program's serpentine order (up the even columns, down the odd ones).
#pragma once

#include <functional>
#include <string>

#include "text/Number.h"

namespace orvane::testing {

// The last line of Run's report over a scan.csv without the record Map writes beside it.
inline constexpr const char* kNoRecordNote =
    "no record of the probe map (scan.rec) was found: scan.csv read with the job's grid and "
    "offsets, in the program's units\n";

// For the command-line tests' 4 x 4 grid over (0, 0) - (20, 10): every probe reports
// `height`.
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

// For `columns` x `rows` points over (xStart, yStart) - (xEnd, yEnd), no probe offset:
// each probe reports its position and `height` there, with four decimals.
inline std::string GridScan(double xStart, double yStart, double xEnd, double yEnd, int columns,
                            int rows, const std::function<double(double, double)>& height) {
  std::string csv;
  for (int i = 0; i < columns; ++i) {
    for (int k = 0; k < rows; ++k) {
      const int j = i % 2 == 0 ? k : rows - 1 - k;
      const double x = xStart + i * (xEnd - xStart) / (columns - 1);
      const double y = yStart + j * (yEnd - yStart) / (rows - 1);
      AppendFixed(csv, x, 4);
      csv += ',';
      AppendFixed(csv, y, 4);
      csv += ',';
      AppendFixed(csv, height(x, y), 4);
      csv += '\n';
    }
  }
  return csv;
}

}  // namespace orvane::testing
