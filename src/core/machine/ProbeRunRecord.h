// How a map was made by a live run: what a record kept beside scan.csv needs to say
// (its units, its grid, the work offset its heights are measured from, the controller,
// the time and the port). The run fills it in; the command that writes scan.csv hands it
// on with its outcome.
#pragma once

#include <string>

#include "geom/LengthUnits.h"
#include "geom/Point3.h"

namespace orvane {

struct ProbeRunRecord {
  LengthUnits units = LengthUnits::kMillimetres;  // of the points and of the grid
  // The grid probed, as the job had it: corners, points, the probe's offset from the spindle.
  double xStart = 0.0, yStart = 0.0, xEnd = 0.0, yEnd = 0.0;
  int xPoints = 0, yPoints = 0;
  double xOffset = 0.0, yOffset = 0.0;
  // The work offset grbl applied (the active work system's, G92's and the tool offset), in
  // `units`, and the work system it was read for.
  Point3 workOffset;
  std::string workSystem;  // "G54"
  std::string zeroBy;      // how this connection knew the zero: "homed", "set zero and touch off"
  std::string controller;  // grbl's banner: "Grbl 1.1h ['$' for help]"
  bool reportsInches = false;  // $13=1: grbl reported positions in inches
  std::string port;            // "/dev/ttyUSB0"
  int baud = 0;
  std::string started;   // UTC, "2025-01-04T10:15:00Z": the first probe move
  std::string finished;  // UTC: the last point measured
  int resumedAt = 0;     // the point (from 1) a resumed run began with; 0 for a whole run
};

}  // namespace orvane
