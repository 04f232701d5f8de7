#include "commands/ZeroAt.h"

#include <algorithm>
#include <cmath>

#include "gcode/MapCoordinatesSink.h"
#include "gcode/ProgramUnits.h"
#include "surface/HeightMap.h"
#include "text/Number.h"

namespace orvane {
namespace {

// A place may lie this far outside the probed area and still count as inside it, as a
// cut may.
constexpr double kAreaTolerance = 0.001;

std::string Shown(double value) { return FormatFixed(value, kShownDecimals); }

std::string PlaceText(double x, double y) { return "X " + Shown(x) + " Y " + Shown(y); }

}  // namespace

std::optional<ZeroShift> ShiftToZeroAt(const ProbeMap& map, const ZeroPlace& place,
                                       std::string& refusal) {
  // The place is in the program's units; the map is looked up in its own.
  std::optional<LengthUnits> programUnits = map.recordUnits;
  if (map.programUnits && map.programUnits->first) programUnits = map.programUnits->first->units;
  const double toMap = ToMapUnits(programUnits, map.recordUnits);
  const double x = place.x * toMap;
  const double y = place.y * toMap;
  std::string where = PlaceText(place.x, place.y);
  if (toMap != 1.0) {
    where += " " + std::string(UnitsName(*programUnits)) + " (" + PlaceText(x, y) + " " +
             std::string(UnitsName(*map.recordUnits)) + " on the map)";
  }

  const JobSettings& job = map.job;
  const ProbeGrid& grid = map.surface->grid;
  const Point3& first = grid.at(0, 0);
  const Point3& last = grid.at(job.xPoints - 1, job.yPoints - 1);
  const double xLow = std::min(first.x, last.x);
  const double xHigh = std::max(first.x, last.x);
  const double yLow = std::min(first.y, last.y);
  const double yHigh = std::max(first.y, last.y);
  const bool inside = std::isfinite(x) && std::isfinite(y) && x >= xLow - kAreaTolerance &&
                      x <= xHigh + kAreaTolerance && y >= yLow - kAreaTolerance &&
                      y <= yHigh + kAreaTolerance;
  if (!inside) {
    refusal = "the new Z zero's place " + where + " lies outside the probed area X " + Shown(xLow) +
              " to " + Shown(xHigh) + ", Y " + Shown(yLow) + " to " + Shown(yHigh) +
              ", where the probe map measured nothing: give the place where the new tool "
              "touched the work, inside the probed area";
    return std::nullopt;
  }

  ZeroShift shift;
  shift.height = HeightMap(job, *map.surface).InterpolateHeight(x, y);
  shift.surface = std::make_shared<ProbedSurface>(*map.surface);
  for (int column = 0; column < job.xPoints; ++column) {
    for (int row = 0; row < job.yPoints; ++row)
      shift.surface->grid.at(column, row).z -= shift.height;
  }
  shift.surface->zMin -= shift.height;
  shift.surface->zMax -= shift.height;
  std::string amount = Shown(std::abs(shift.height));
  if (map.recordUnits) amount += " " + std::string(UnitsName(*map.recordUnits));
  shift.note = "new Z zero at " + where + ": the probe map's height there, " + Shown(shift.height) +
               ", taken off every height (rapids' included) for this run: " + "the map shifted " +
               (shift.height >= 0 ? "down" : "up") + " by " + amount;
  return shift;
}

}  // namespace orvane
