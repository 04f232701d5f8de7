// A new tool's Z zero. After a tool change the operator sets Z zero again by touching the
// work with the new tool at one place; the probe map, measured from the old zero, is then
// off by its own height at that place. For one run the map is shifted so that its height
// there is 0: every height, the rapids' included (they clear the highest probed point),
// less the map's height at the place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/ProbeMapReading.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// Where Z zero was set, in the units of the program to be run (those it states first; a
// program that states none is read in the map's).
struct ZeroPlace {
  double x = 0.0;
  double y = 0.0;
};

struct ZeroShift {
  std::shared_ptr<ProbedSurface> surface;  // the map's, each height less `height`
  double height = 0.0;                     // the map's height at the place, in its units
  std::string note;                        // for the report: where, and by how much
};

// The map's surface shifted to Z zero at `place`; nullopt, with why in `refusal`, when the
// place lies outside the probed area (by more than 0.001), where the map measured nothing.
std::optional<ZeroShift> ShiftToZeroAt(const ProbeMap& map, const ZeroPlace& place,
                                       std::string& refusal);

}  // namespace orvane
