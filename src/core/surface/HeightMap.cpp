#include "surface/HeightMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geom/Turn.h"

namespace orvane {
namespace {

// The triangle choice works in single precision with exactly these constants: another
// value moves the dividing line and with it the height given to some points.
// (geom/Turn.h): the half turn below π makes 45 degrees read a little above 45.
constexpr double kDiagonalDegrees = 45.0;  // from here up, the cell's upper triangle

// Smaller of two bounds where NaN means "no grid value": a NaN never passes a
// comparison, so it must not hide a real value.
double MinOfKnown(double a, double b) {
  if (std::isnan(a)) return b;
  return b < a ? b : a;  // a NaN b fails the comparison
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

int CandidateCount(int points) { return std::clamp(points - 1, 0, ProbeGrid::kMaxPoints - 1); }

// The triangle choice for a direction as the lookup computes it: the angle in single
// precision, negative angles moved up by a full turn, converted to degrees.
bool AngleTakesUpperTriangle(float theta) {
  if (theta < 0)
    theta = static_cast<float>(static_cast<double>(theta) + static_cast<double>(kTurnSingle));
  const float degrees = theta / kHalfTurnSingle * kDegreesPerHalfTurn;
  return static_cast<double>(degrees) >= kDiagonalDegrees;
}

// Within this share of a direction's length from the dividing ray, its side is left to
// the angle itself. Outside it the side of the ray and the angle always agree: the angle
// is within 2e-16 of the true one (atan2's error, then rounding to single precision
// decides at the ray itself), the side's product within 3e-16 of the length times the
// sine of the angle to the ray; 1e-14 stays thirty times above both. Tighter than it
// need be costs an angle for every point the search for a crossing tries next to a ray.
constexpr double kDividingRayMargin = 1e-14;
// Below the +X axis by less than this share of X, the angle may round to -0 in single
// precision (taking the lower triangle): left to the angle too.
constexpr double kAxisMargin = 1e-12;

signed char ClampSide(double value, double clamped) {
  if (value < clamped) return -1;
  return value > clamped ? 1 : 0;
}

}  // namespace

HeightMap::HeightMap(const JobSettings& job, const ProbedSurface& surface)
    : job_(job),
      surface_(surface),
      columns_(CandidateCount(job.xPoints)),
      rows_(CandidateCount(job.yPoints)),
      dividingCos_(std::cos(TriangleDividingAngle())),
      dividingSin_(std::sin(TriangleDividingAngle())) {
  if (rows_ == 0) columns_ = 0;
  const auto columns = static_cast<std::size_t>(columns_);
  const auto rows = static_cast<std::size_t>(rows_);
  std::vector<double> columnMinXSuffix(columns, kNone);
  std::vector<double> columnMinYSuffix(columns, kNone);
  std::vector<std::vector<double>> rowMinYSuffix(columns, std::vector<double>(rows, kNone));
  for (int i = columns_ - 1; i >= 0; --i) {
    const auto column = static_cast<std::size_t>(i);
    std::vector<double>& rowSuffix = rowMinYSuffix[column];
    double minX = kNone;
    double minY = kNone;
    for (int j = rows_ - 1; j >= 0; --j) {
      const Point3& point = surface.grid.at(i, j);
      minX = MinOfKnown(minX, point.x);
      minY = MinOfKnown(minY, point.y);
      rowSuffix[static_cast<std::size_t>(j)] = minY;
    }
    if (column + 1 < columns) {
      minX = MinOfKnown(minX, columnMinXSuffix[column + 1]);
      minY = MinOfKnown(minY, columnMinYSuffix[column + 1]);
    }
    columnMinXSuffix[column] = minX;
    columnMinYSuffix[column] = minY;
  }

  // The column is the last whose suffix minimum is not above cx (column 0 below them
  // all), so it changes only at the minima of columns 1 and after.
  for (int i = 1; i < columns_; ++i) {
    const double x = columnMinXSuffix[static_cast<std::size_t>(i)];
    if (std::isfinite(x)) columnBoundaries_.push_back(x);
  }
  // The row is found in the column whose Y minima cy reaches last; it changes where that
  // column changes and, within the Y range of one column, at that column's row minima.
  for (int i = 0; i < columns_; ++i) {
    const auto column = static_cast<std::size_t>(i);
    const double low = columnMinYSuffix[column];
    if (std::isnan(low)) break;  // no grid value in this column or after
    double high = column + 1 < columns ? columnMinYSuffix[column + 1] : kNone;
    if (std::isnan(high)) high = std::numeric_limits<double>::infinity();
    if (std::isfinite(low)) rowBoundaries_.push_back(low);
    const std::vector<double>& rowSuffix = rowMinYSuffix[column];
    for (std::size_t j = 1; j < rows; ++j) {
      if (rowSuffix[j] > low && rowSuffix[j] < high) rowBoundaries_.push_back(rowSuffix[j]);
    }
  }
  for (std::vector<double>* boundaries : {&columnBoundaries_, &rowBoundaries_}) {
    std::sort(boundaries->begin(), boundaries->end());
    boundaries->erase(std::unique(boundaries->begin(), boundaries->end()), boundaries->end());
  }

  columnByX_ = LastReachedSearch(std::move(columnMinXSuffix));
  columnByY_ = LastReachedSearch(std::move(columnMinYSuffix));
  rowByY_.reserve(columns);
  for (std::vector<double>& rowSuffix : rowMinYSuffix) rowByY_.emplace_back(std::move(rowSuffix));
}

// The answer of AngleTakesUpperTriangle for the angle of (dx, dy), mostly without the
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
  return AngleTakesUpperTriangle(static_cast<float>(std::atan2(dy, dx)));
}

// The lookup's two steps, on a point already clamped into the area: which plane, then
// its height. Kept inline: every compensated point goes through both.
[[gnu::always_inline]] inline SurfacePlane HeightMap::PlaneAtClamped(double cx, double cy,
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
  const Point3& p1 = LowCorner(plane);
  plane.upper = DirectionTakesUpperTriangle(cx - p1.x, cy - p1.y);
  return plane;
}

[[gnu::always_inline]] inline double HeightMap::HeightOnPlaneClamped(const SurfacePlane& plane,
                                                                     double cx, double cy) const {
  const ProbeGrid& grid = surface_.grid;
  const Point3& p1 = LowCorner(plane);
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

double HeightMap::InterpolateHeight(double x, double y) const {
  PlaneHint none;
  return InterpolateHeight(x, y, none);
}

double HeightMap::InterpolateHeight(double x, double y, PlaneHint& hint) const {
  const double cx = ClampX(x);
  const double cy = ClampY(y);
  return HeightOnPlaneClamped(PlaneAtClamped(cx, cy, hint), cx, cy);
}

SurfacePlane HeightMap::PlaneAt(double x, double y) const {
  PlaneHint none;
  return PlaneAt(x, y, none);
}

SurfacePlane HeightMap::PlaneAt(double x, double y, PlaneHint& hint) const {
  const double cx = ClampX(x);
  const double cy = ClampY(y);
  SurfacePlane plane = PlaneAtClamped(cx, cy, hint);
  plane.xSide = ClampSide(x, cx);
  plane.ySide = ClampSide(y, cy);
  return plane;
}

double HeightMap::HeightOnPlane(const SurfacePlane& plane, double x, double y) const {
  return HeightOnPlaneClamped(plane, ClampX(x), ClampY(y));
}

double HeightMap::TriangleDividingAngle() {
  // The first single-precision angle that takes the upper triangle; every direction whose
  // double angle rounds to it or above does.
  static const double angle = [] {
    float first = static_cast<float>(kDiagonalDegrees / static_cast<double>(kDegreesPerHalfTurn) *
                                     static_cast<double>(kHalfTurnSingle));
    while (AngleTakesUpperTriangle(first)) first = std::nextafter(first, 0.0F);
    while (!AngleTakesUpperTriangle(first)) first = std::nextafter(first, 1.0F);
    const float before = std::nextafter(first, 0.0F);
    return (static_cast<double>(before) + static_cast<double>(first)) / 2;
  }();
  return angle;
}

}  // namespace orvane
