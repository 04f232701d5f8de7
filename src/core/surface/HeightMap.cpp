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
constexpr double kDividingDegrees = 45.0;  // from here up, the cell's upper triangle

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
  return static_cast<double>(degrees) >= kDividingDegrees;
}

}  // namespace

HeightMap::HeightMap(const JobSettings& job, const ProbedSurface& surface)
    : job_(job),
      surface_(surface),
      triangles_(TrianglesForSplit(job.splitRule.get())),
      points_{std::clamp(job.xPoints, 0, ProbeGrid::kMaxPoints),
              std::clamp(job.yPoints, 0, ProbeGrid::kMaxPoints)},
      xAxis_(job.xStart, job.xEnd, job.xPoints),
      yAxis_(job.yStart, job.yEnd, job.yPoints),
      columns_(CandidateCount(job.xPoints)),
      rows_(CandidateCount(job.yPoints)),
      dividingCos_(std::cos(TriangleDividingAngle())),
      dividingSin_(std::sin(TriangleDividingAngle())) {
  if (triangles_ != SurfaceTriangles::kFortyFiveDegrees) return;  // needs no tables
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
  columnByX_ = LastReachedSearch(std::move(columnMinXSuffix));
  columnByY_ = LastReachedSearch(std::move(columnMinYSuffix));
  rowByY_.reserve(columns);
  for (std::vector<double>& rowSuffix : rowMinYSuffix) rowByY_.emplace_back(std::move(rowSuffix));
}

double HeightMap::InterpolateHeight(double x, double y) const {
  PlaneHint none;
  return InterpolateHeight(x, y, none);
}

SurfacePlane HeightMap::PlaneAt(double x, double y) const {
  PlaneHint none;
  return PlaneAt(x, y, none);
}

bool HeightMap::UpperTriangleByAngle(double dx, double dy) {
  return AngleTakesUpperTriangle(static_cast<float>(std::atan2(dy, dx)));
}

double HeightMap::TriangleDividingAngle() {
  // The first single-precision angle that takes the upper triangle; every direction whose
  // double angle rounds to it or above does.
  static const double angle = [] {
    float first = static_cast<float>(kDividingDegrees / static_cast<double>(kDegreesPerHalfTurn) *
                                     static_cast<double>(kHalfTurnSingle));
    while (AngleTakesUpperTriangle(first)) first = std::nextafter(first, 0.0F);
    while (!AngleTakesUpperTriangle(first)) first = std::nextafter(first, 1.0F);
    const float before = std::nextafter(first, 0.0F);
    return (static_cast<double>(before) + static_cast<double>(first)) / 2;
  }();
  return angle;
}

}  // namespace orvane
