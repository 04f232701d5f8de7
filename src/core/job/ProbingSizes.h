// The probing sizes (the probe offset, the clearance, and the G38.2 programs' probing
// depth, feeds, latch and the rapid rate of their time's estimate) in the units of the
// probing program that uses them. The job keeps them
// in their own units (JobSettings::sizesUnits); a program in the other units converts
// them exactly, but a size still at the default of its units takes the default of the
// other (2 mm of clearance becomes 0.1 in, not 0.0787), and a size whose units are not
// known is taken as it stands, as sizes always were, unless it is at the millimetre
// default the older settings files started with. The calibration is the probe's own
// offset in the controller's units and is never converted.
#pragma once

#include <optional>
#include <string>

#include "job/JobSettings.h"

namespace orvane {

struct ProbingSizes {
  double xOffset = 0.0;
  double yOffset = 0.0;
  double clearance = 0.0;
  double depth = 0.0;
  double feed = 0.0;
  double seekFeed = 0.0;
  double latch = 0.0;
  double rapidRate = 0.0;
  // How the sizes were found, for the operator and the probing program's first lines:
  // "as set", or which took the defaults and which were converted ("the inch defaults:
  // clearance, depth, feed; converted from mm: probe offset").
  std::string said;
  bool asSet = true;  // every size is the job's own value
};

// The job's sizes for a program in `units`; nullopt (units not known, as with the probe
// cycle's program for a program that states none) takes them as they stand.
ProbingSizes SizesIn(const JobSettings& job, std::optional<LengthUnits> units);

// The job with its sizes replaced by SizesIn's, and its sizes' units set to `units`.
JobSettings JobWithSizesIn(const JobSettings& job, std::optional<LengthUnits> units);

}  // namespace orvane
