// The probed surface's height at any X, Y: the plane through three probed corners of the
// grid cell the point falls in.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "job/JobSettings.h"
#include "surface/LastReachedSearch.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// Which plane the lookup takes at a point: the cell, the triangle and whether the point
// was clamped into the probe area. Between two points that get the same plane, the height
// along the straight line joining them is linear.
struct SurfacePlane {
  int column = 0;  // the cell's low corner is grid point (column, row)
  int row = 0;
  bool upper = false;  // the triangle with the corner up the column; else along the row
  // Per axis: -1 when the point was moved up to the area's edge, +1 when down to it, 0
  // when it was inside.
  signed char xSide = 0;
  signed char ySide = 0;

  friend bool operator==(const SurfacePlane&, const SurfacePlane&) = default;
};

// The searches' answers for an earlier point. Points looked up one after another along a
// move mostly fall in the cell of the one before; given its answers, the lookup checks
// them first and searches only when they no longer hold. The result is the same.
struct PlaneHint {
  int column = -1;   // the search in X
  int yColumn = -1;  // the search for the column whose rows the Y search reads
  int row = -1;      // the search in Y
};

// Lookup tables for InterpolateHeight built once from the filled probe grid. They answer
// the cell search (the last grid point, scanning columns then rows, whose X, and whose
// Y, is not above the point) by binary search instead of visiting every cell. Build a
// new map whenever the grid, the point counts or the probe area change; the map reads
// the job and the surface it was built from, which must outlive it.
class HeightMap {
 public:
  HeightMap(const JobSettings& job, const ProbedSurface& surface);

  // Height of the surface at (x, y); a point outside the probe area takes the height at
  // the point clamped into it, each axis by itself. Only X and Y are read.
  double InterpolateHeight(double x, double y) const;
  // The same height, the searches starting from `hint` (see PlaneHint).
  double InterpolateHeight(double x, double y, PlaneHint& hint) const;

  // The plane InterpolateHeight uses at (x, y).
  SurfacePlane PlaneAt(double x, double y) const;
  // The same plane, the searches starting from `hint`, which takes this point's answers.
  SurfacePlane PlaneAt(double x, double y, PlaneHint& hint) const;
  // The height of `plane` at (x, y) clamped into the area, computed as InterpolateHeight
  // computes it: for the plane of the point itself the two agree bit for bit.
  double HeightOnPlane(const SurfacePlane& plane, double x, double y) const;
  // The probed surface the map was built over.
  const ProbedSurface& surface() const { return surface_; }
  // The grid point from which the triangle of `plane` is chosen by direction.
  const Point3& LowCorner(const SurfacePlane& plane) const {
    return surface_.grid.at(plane.column, plane.row);
  }

  // The clamped X (and Y) values, ascending, at which the lookup's column (row) may
  // change: between two neighbouring values it stays the same.
  std::span<const double> ColumnBoundaries() const { return columnBoundaries_; }
  std::span<const double> RowBoundaries() const { return rowBoundaries_; }

  // A coordinate moved into the probe area as the lookup moves it, each axis by itself;
  // with the start above the end, the end.
  double ClampX(double x) const { return std::min(job_.xEnd, std::max(job_.xStart, x)); }
  double ClampY(double y) const { return std::min(job_.yEnd, std::max(job_.yStart, y)); }
  // The probe area's edges, where clamping starts: start and end of X, and of Y.
  std::array<double, 2> XEdges() const { return {job_.xStart, job_.xEnd}; }
  std::array<double, 2> YEdges() const { return {job_.yStart, job_.yEnd}; }

  // Directions from the low corner, as the angle from +X counter-clockwise in radians,
  // take the triangle along the row from 0 up to, not including, this angle (a little
  // below 45 degrees); every other direction takes the triangle up the column.
  static double TriangleDividingAngle();

 private:
  SurfacePlane PlaneAtClamped(double cx, double cy, PlaneHint& hint) const;
  double HeightOnPlaneClamped(const SurfacePlane& plane, double cx, double cy) const;
  // The triangle the lookup takes for the direction (dx, dy) from the low corner.
  bool DirectionTakesUpperTriangle(double dx, double dy) const;

  const JobSettings& job_;
  const ProbedSurface& surface_;
  // Candidate cells: columns 0 .. xPoints-2 and rows 0 .. yPoints-2, the last column and
  // row only serving as neighbours.
  int columns_ = 0;
  int rows_ = 0;
  // The direction of TriangleDividingAngle.
  double dividingCos_ = 1.0;
  double dividingSin_ = 0.0;
  // Over the entries per column i: the smallest X (and Y) among its candidate rows, taken
  // over columns i and after. A NaN grid value never matches, so it takes no part; NaN
  // marks "none".
  LastReachedSearch columnByX_;
  LastReachedSearch columnByY_;
  // Per column, over the entries per row j: the smallest Y over rows j and after.
  std::vector<LastReachedSearch> rowByY_;
  std::vector<double> columnBoundaries_;
  std::vector<double> rowBoundaries_;
};

}  // namespace orvane
