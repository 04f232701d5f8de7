#include "surface/SurfaceFigures.h"

#include <cmath>

namespace orvane {
namespace {

constexpr double kTiltRun = 100.0;  // tilt is given as the rise over this run

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

std::optional<SurfaceFigures> MeasureSurface(const ProbeGrid& grid, int columns, int rows) {
  SurfaceFigures figures;
  PlaneFit fit;
  for (int column = 0; column < columns; ++column) {
    for (int row = 0; row < rows; ++row) {
      const Point3& p = grid.at(column, row);
      if (!IsFinitePoint(p)) continue;
      if (fit.count() == 0 || p.z < figures.lowest.point.z) figures.lowest = {column, row, p};
      if (fit.count() == 0 || p.z > figures.highest.point.z) figures.highest = {column, row, p};
      fit.Add(p);
    }
  }
  const std::optional<FittedPlane> plane = fit.Fit();
  if (!plane) return std::nullopt;
  figures.points = fit.count();
  figures.plane = *plane;
  figures.tiltXPer100 = plane->slopeX * kTiltRun;
  figures.tiltYPer100 = plane->slopeY * kTiltRun;
  for (int column = 0; column < columns; ++column) {
    for (int row = 0; row < rows; ++row) {
      const Point3& p = grid.at(column, row);
      if (!IsFinitePoint(p)) continue;
      const double departure = std::abs(plane->Departure(p));
      if (departure > figures.warp) {
        figures.warp = departure;
        figures.warpAt = {column, row, p};
      }
    }
  }
  return figures;
}

}  // namespace orvane
