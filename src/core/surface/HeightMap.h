// The probed surface's height at any X, Y: the plane through three probed corners of the
// grid cell the point falls in.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "job/JobSettings.h"
#include "surface/GridAxis.h"
#include "surface/LastReachedSearch.h"
#include "surface/ProbedSurface.h"

namespace orvane {

// How a grid cell is cut into the two triangles whose planes give the heights in it.
enum class SurfaceTriangles : std::uint8_t {
  // Along the cell's diagonal from its low corner to its high corner, the corners standing
  // at the grid points the probing program probes, with the heights measured there:
  // neighbouring triangles meet along every edge, so the surface has no steps. The
  // surface split cuts moves where it bends.
  kCellDiagonal,
  // By a fixed 45-degree direction from the cell's low corner, the corners at their
  // measured positions, the cell found by the measured positions: Orvane's first
  // interpolation, kept bit for bit for the fixed split. Where the X and Y spacings
  // differ, the 45-degree line is not the cell's diagonal and the height steps along it.
  kFortyFiveDegrees,
};

// The surface a split rule compensates over: the cell diagonals for the surface split,
// the 45-degree test for the fixed split (and for a rule the settings do not know, which
// the writer cuts into fixed pieces too).
inline SurfaceTriangles TrianglesForSplit(const std::optional<SplitRule>& rule) {
  return rule == SplitRule::kSurface ? SurfaceTriangles::kCellDiagonal
                                     : SurfaceTriangles::kFortyFiveDegrees;
}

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
// move mostly fall in the cell of the one before; given its answers, the 45-degree lookup
// checks them first and searches only when they no longer hold. The result is the same.
// The cell-diagonal lookup finds its cell at once and needs none.
struct PlaneHint {
  int column = -1;   // the search in X
  int yColumn = -1;  // the search for the column whose rows the Y search reads
  int row = -1;      // the search in Y
};

// The height lookup over the filled probe grid, for one way of cutting its cells
// (SurfaceTriangles, from the job's split rule). The 45-degree lookup answers the cell
// search (the last grid point, scanning columns then rows, whose X, and whose Y, is not
// above the point) from tables built once instead of visiting every cell; the
// cell-diagonal lookup finds the cell from the grid's spacing. Build a new map whenever
// the grid, the point counts, the probe area or the split rule change; the map reads the
// job and the surface it was built from, which must outlive it.
class HeightMap {
 public:
  HeightMap(const JobSettings& job, const ProbedSurface& surface);

  // How the cells are cut: from the job's split rule.
  SurfaceTriangles triangles() const { return triangles_; }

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
  // Where the surface has grid point (column, row): at the grid point itself for the cell
  // diagonals, at its measured position for the 45-degree test; the measured height.
  Point3 Corner(int column, int row) const {
    const Point3& measured = surface_.grid.at(column, row);
    if (triangles_ == SurfaceTriangles::kFortyFiveDegrees) return measured;
    return {xAxis_.Line(column), yAxis_.Line(row), measured.z};
  }
  // The grid points along X and Y the map reads.
  int columns() const { return points_[0]; }
  int rows() const { return points_[1]; }
  // The grid's lines as the probing program lays them out; the cell-diagonal surface's
  // cells lie between them.
  const GridAxis& xAxis() const { return xAxis_; }
  const GridAxis& yAxis() const { return yAxis_; }

  // A coordinate moved into the probe area as the lookup moves it, each axis by itself;
  // with the start above the end, the end.
  double ClampX(double x) const { return std::min(job_.xEnd, std::max(job_.xStart, x)); }
  double ClampY(double y) const { return std::min(job_.yEnd, std::max(job_.yStart, y)); }
  // The probe area's edges, where clamping starts: start and end of X, and of Y.
  std::array<double, 2> XEdges() const { return {job_.xStart, job_.xEnd}; }
  std::array<double, 2> YEdges() const { return {job_.yStart, job_.yEnd}; }

  // For the 45-degree test: directions from the low corner, as the angle from +X
  // counter-clockwise in radians, take the triangle along the row from 0 up to, not
  // including, this angle (a little below 45 degrees); every other direction takes the
  // triangle up the column.
  static double TriangleDividingAngle();

 private:
  SurfacePlane PlaneAtClamped(double cx, double cy, PlaneHint& hint) const;
  double HeightOnPlaneClamped(const SurfacePlane& plane, double cx, double cy) const;
  // The 45-degree lookup's plane and its height at a clamped point.
  SurfacePlane FortyFiveDegreePlane(double cx, double cy, PlaneHint& hint) const;
  double FortyFiveDegreeHeight(const SurfacePlane& plane, double cx, double cy) const;
  // The height of the cell-diagonal triangle `upper` of cell (column, row) at the
  // fractions (u, v) across the cell.
  double DiagonalHeight(int column, int row, bool upper, double u, double v) const;
  // The triangle the 45-degree lookup takes for the direction (dx, dy) from the low corner.
  bool DirectionTakesUpperTriangle(double dx, double dy) const;
  // The same choice made by the angle of (dx, dy) in single precision, as it is defined.
  static bool UpperTriangleByAngle(double dx, double dy);
  // -1 when `value` was moved up to `clamped`, +1 when down to it, 0 when it was inside.
  static signed char ClampSide(double value, double clamped) {
    if (value < clamped) return -1;
    return value > clamped ? 1 : 0;
  }

  // Within this share of a direction's length from the dividing ray, its side is left to
  // the angle itself. Outside it the side of the ray and the angle always agree: the
  // angle is within 2e-16 of the true one (atan2's error, then rounding to single
  // precision decides at the ray itself), the side's product within 3e-16 of the length
  // times the sine of the angle to the ray; 1e-14 stays thirty times above both. Tighter
  // than it need be costs an angle for more of the points that lie next to a ray.
  static constexpr double kDividingRayMargin = 1e-14;
  // Below the +X axis by less than this share of X, the angle may round to -0 in single
  // precision (taking the lower triangle): left to the angle too.
  static constexpr double kAxisMargin = 1e-12;

  const JobSettings& job_;
  const ProbedSurface& surface_;
  SurfaceTriangles triangles_;
  std::array<int, 2> points_{};  // the grid points read along X and Y
  GridAxis xAxis_;
  GridAxis yAxis_;
  // The 45-degree lookup's candidate cells: columns 0 .. xPoints-2 and rows
  // 0 .. yPoints-2, the last column and row only serving as neighbours.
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
};

// The answer of UpperTriangleByAngle for (dx, dy), mostly without the
// angle, which costs more than the rest of the lookup: a direction clearly on one side of
// the dividing ray, in the quarter where the ray lies, takes that side's triangle, and
// one clearly pointing down or left of the quarter (an angle from 90 degrees up, or one
// below 0 that the full turn lifts above 45) takes the upper one. Near the ray and along
// the axes, where rounding and signed zeros decide, the angle is computed as always.
[[gnu::always_inline]] inline bool HeightMap::DirectionTakesUpperTriangle(double dx,
                                                                          double dy) const {
  if (dx > 0 && dy > 0) {
    const double across = dy * dividingCos_ - dx * dividingSin_;  // length x sin(angle - ray)
    const double margin = kDividingRayMargin * (dx + dy);
    if (across > margin) return true;
    if (across < -margin) return false;
  } else if (dy > 0 && dx < 0) {
    return true;
  } else if (dy < 0 && (dx <= 0 || -dy > kAxisMargin * dx)) {
    return true;
  }
  return UpperTriangleByAngle(dx, dy);
}

// The 45-degree lookup's two steps, on a point already clamped into the area: which
// plane, then its height. Kept inline: every compensated point goes through both.
[[gnu::always_inline]] inline SurfacePlane HeightMap::FortyFiveDegreePlane(double cx, double cy,
                                                                           PlaneHint& hint) const {
  // The cell: X from the last column holding any point not right of cx; Y from the last
  // point, in column-then-row order, not above cy, which lies in the last column that
  // holds one.
  SurfacePlane plane;
  hint.column = columnByX_.Find(cx, hint.column);
  plane.column = std::max(0, hint.column);
  hint.yColumn = columnByY_.Find(cy, hint.yColumn);
  if (hint.yColumn >= 0) {
    hint.row = rowByY_[static_cast<std::size_t>(hint.yColumn)].Find(cy, hint.row);
    plane.row = hint.row;
  }
  const Point3& p1 = surface_.grid.at(plane.column, plane.row);
  plane.upper = DirectionTakesUpperTriangle(cx - p1.x, cy - p1.y);
  return plane;
}

[[gnu::always_inline]] inline double HeightMap::FortyFiveDegreeHeight(const SurfacePlane& plane,
                                                                      double cx, double cy) const {
  const ProbeGrid& grid = surface_.grid;
  const Point3& p1 = grid.at(plane.column, plane.row);
  const Point3& p2 =
      plane.upper ? grid.at(plane.column, plane.row + 1) : grid.at(plane.column + 1, plane.row);
  const Point3& p3 = grid.at(plane.column + 1, plane.row + 1);

  const double a1 = cx - p1.x;
  const double b1 = cy - p1.y;
  const double a2 = cx - p2.x;
  const double b2 = cy - p2.y;
  const double a3 = cx - p3.x;
  const double b3 = cy - p3.y;
  const double z1 = p1.z;
  const double z2 = p2.z;
  const double z3 = p3.z;
  const double n =
      a3 * z1 * b2 + a1 * z2 * b3 + a2 * z3 * b1 - a1 * z3 * b2 - a3 * z2 * b1 - a2 * z1 * b3;
  const double d = a3 * b2 + a1 * b3 + a2 * b1 - a1 * b2 - a3 * b1 - a2 * b3;
  // Three corners on one line (a grid of repeated positions) have no plane; the low
  // corner's own measured height is the one safe answer.
  if (d == 0.0) return z1;
  const double height = n / d;
  return std::isfinite(height) ? height : z1;
}

// Linear across the triangle from the low corner: along the row, then up the column to
// the high corner (the lower triangle), or up the column, then along the row (the upper
// one). Both give the same heights along the diagonal they share, and a cell's edge gets
// the same heights from the cells on either side of it.
[[gnu::always_inline]] inline double HeightMap::DiagonalHeight(int column, int row, bool upper,
                                                               double u, double v) const {
  const ProbeGrid& grid = surface_.grid;
  const int nextColumn = xAxis_.Next(column);
  const int nextRow = yAxis_.Next(row);
  const double z1 = grid.at(column, row).z;
  const double z3 = grid.at(nextColumn, nextRow).z;
  double height = 0.0;
  if (upper) {
    const double z2 = grid.at(column, nextRow).z;
    height = z1 + v * (z2 - z1) + u * (z3 - z2);
  } else {
    const double z2 = grid.at(nextColumn, row).z;
    height = z1 + u * (z2 - z1) + v * (z3 - z2);
  }
  // A height that is not finite (a grid never filled with finite results) would spoil
  // every line written from it; the low corner's own is the one safe answer.
  return std::isfinite(height) ? height : z1;
}

[[gnu::always_inline]] inline SurfacePlane HeightMap::PlaneAtClamped(double cx, double cy,
                                                                     PlaneHint& hint) const {
  if (triangles_ == SurfaceTriangles::kFortyFiveDegrees) return FortyFiveDegreePlane(cx, cy, hint);
  SurfacePlane plane;
  plane.column = xAxis_.CellOf(cx);
  plane.row = yAxis_.CellOf(cy);
  // On the diagonal itself the lower triangle, as at the low corner.
  plane.upper = yAxis_.Fraction(plane.row, cy) > xAxis_.Fraction(plane.column, cx);
  return plane;
}

[[gnu::always_inline]] inline double HeightMap::HeightOnPlaneClamped(const SurfacePlane& plane,
                                                                     double cx, double cy) const {
  if (triangles_ == SurfaceTriangles::kFortyFiveDegrees) {
    return FortyFiveDegreeHeight(plane, cx, cy);
  }
  return DiagonalHeight(plane.column, plane.row, plane.upper, xAxis_.Fraction(plane.column, cx),
                        yAxis_.Fraction(plane.row, cy));
}

[[gnu::always_inline]] inline double HeightMap::InterpolateHeight(double x, double y,
                                                                  PlaneHint& hint) const {
  const double cx = ClampX(x);
  const double cy = ClampY(y);
  if (triangles_ == SurfaceTriangles::kFortyFiveDegrees) {
    return FortyFiveDegreeHeight(FortyFiveDegreePlane(cx, cy, hint), cx, cy);
  }
  const int column = xAxis_.CellOf(cx);
  const int row = yAxis_.CellOf(cy);
  const double u = xAxis_.Fraction(column, cx);
  const double v = yAxis_.Fraction(row, cy);
  return DiagonalHeight(column, row, v > u, u, v);
}

[[gnu::always_inline]] inline SurfacePlane HeightMap::PlaneAt(double x, double y,
                                                              PlaneHint& hint) const {
  const double cx = ClampX(x);
  const double cy = ClampY(y);
  SurfacePlane plane = PlaneAtClamped(cx, cy, hint);
  plane.xSide = ClampSide(x, cx);
  plane.ySide = ClampSide(y, cy);
  return plane;
}

[[gnu::always_inline]] inline double HeightMap::HeightOnPlane(const SurfacePlane& plane, double x,
                                                              double y) const {
  return HeightOnPlaneClamped(plane, ClampX(x), ClampY(y));
}

}  // namespace orvane
