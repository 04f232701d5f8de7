#include "support/ReferenceSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvane::testing {
namespace {

// A start within half the output's last digit (Z is written with six decimals) of the
// Z last written needs no point of its own.
constexpr double kSmallestStep = 5e-7;
// A point within this height of the straight line through its neighbours is left out.
constexpr double kStraightTolerance = 1e-9;

}  // namespace

const std::vector<SurfacePoint>& ReferenceSplitter::Split(const Point3& from, double fromWrittenZ,
                                                          const Point3& to) {
  from_ = from;
  to_ = to;
  dx_ = to.x - from.x;
  dy_ = to.y - from.y;
  dz_ = to.z - from.z;
  points_.clear();
  if ((dx_ == 0 && dy_ == 0) || !std::isfinite(dx_) || !std::isfinite(dy_) || !std::isfinite(dz_)) {
    points_.push_back({to.x, to.y, to.z, heights_.InterpolateHeight(to.x, to.y)});
    return points_;
  }
  CollectLinePlaces();
  AddDiagonalPlaces();
  LeaveOutStraightVertices(fromWrittenZ);
  return points_;
}

// Where the move reaches the area's edges, and every grid line between the clamped
// coordinate's two ends (above the lower, not above the higher).
void ReferenceSplitter::CollectLinePlaces() {
  places_.assign({0.0, 1.0});
  auto add = [this](double t) {
    if (t > 0 && t < 1) places_.push_back(t);  // a NaN is left out too
  };
  auto addAxis = [&](double start, double delta, const std::array<double, 2>& edges, double first,
                     double last, const GridAxis& axis) {
    if (delta == 0) return;
    for (double edge : edges) add((edge - start) / delta);
    const double low = std::min(first, last);
    const double high = std::max(first, last);
    for (int k = 1; k < axis.cells(); ++k) {
      const double line = axis.Line(k);
      if (low < line && line <= high) add((line - start) / delta);
    }
  };
  addAxis(from_.x, dx_, heights_.XEdges(), heights_.ClampX(from_.x), heights_.ClampX(to_.x),
          heights_.xAxis());
  addAxis(from_.y, dy_, heights_.YEdges(), heights_.ClampY(from_.y), heights_.ClampY(to_.y),
          heights_.yAxis());
  std::sort(places_.begin(), places_.end());
  places_.erase(std::unique(places_.begin(), places_.end()), places_.end());
}

// Between two neighbouring places the point stays in one cell (the one of the middle);
// where its fractions across the cell in X and in Y change order, it crosses the
// diagonal.
void ReferenceSplitter::AddDiagonalPlaces() {
  const GridAxis& xAxis = heights_.xAxis();
  const GridAxis& yAxis = heights_.yAxis();
  withDiagonals_.assign(1, places_.front());
  for (std::size_t k = 0; k + 1 < places_.size(); ++k) {
    const double ta = places_[k];
    const double tb = places_[k + 1];
    const double middle = ta + (tb - ta) / 2;
    const int column = xAxis.CellOf(heights_.ClampX(XAt(middle)));
    const int row = yAxis.CellOf(heights_.ClampY(YAt(middle)));
    const double a = xAxis.Fraction(column, heights_.ClampX(XAt(ta))) -
                     yAxis.Fraction(row, heights_.ClampY(YAt(ta)));
    const double b = xAxis.Fraction(column, heights_.ClampX(XAt(tb))) -
                     yAxis.Fraction(row, heights_.ClampY(YAt(tb)));
    if ((a < 0 && b > 0) || (a > 0 && b < 0)) {
      const double t = ta + a / (a - b) * (tb - ta);
      if (t > ta && t < tb) withDiagonals_.push_back(t);
    }
    withDiagonals_.push_back(tb);
  }
  places_.swap(withDiagonals_);
}

SurfacePoint ReferenceSplitter::PointAt(double t) const {
  const bool atEnd = t == 1;
  const double x = atEnd ? to_.x : XAt(t);
  const double y = atEnd ? to_.y : YAt(t);
  const double z = atEnd ? to_.z : from_.z + dz_ * t;
  return {x, y, z, heights_.InterpolateHeight(x, y)};
}

// The start (from the Z written there when that is its own height), then every place;
// each point that the straight line from the last kept one to the next one passes
// within kStraightTolerance is left out, checked against all left out since the last
// kept one (the slopes that pass them all narrow to a window), and each that lies within
// the written resolution of the last kept one or the next, in X and in Y. The end stays.
void ReferenceSplitter::LeaveOutStraightVertices(double fromWrittenZ) {
  vertices_.clear();
  for (double t : places_) vertices_.push_back({t, PointAt(t)});
  Vertex& start = vertices_.front();
  const bool startWritten =
      !IsKnown(fromWrittenZ) ||
      !(std::abs(fromWrittenZ - (start.point.z + start.point.height)) <= kSmallestStep);
  if (startWritten) {
    points_.push_back(start.point);
  } else {
    start.point.height = fromWrittenZ - start.point.z;
  }

  const auto written = [](const Vertex& v) { return v.point.z + v.point.height; };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const auto near = [this](const SurfacePoint& p, const SurfacePoint& q) {
    return std::abs(p.x - q.x) < writtenResolution_ && std::abs(p.y - q.y) < writtenResolution_;
  };
  double anchorT = 0;
  double anchorZ = written(start);
  SurfacePoint anchor = start.point;
  double lowSlope = -kInfinity;
  double highSlope = kInfinity;
  for (std::size_t k = 1; k < vertices_.size(); ++k) {
    const Vertex& vertex = vertices_[k];
    const bool last = k + 1 == vertices_.size();
    if (!last && (near(vertex.point, anchor) || near(vertex.point, vertices_[k + 1].point))) {
      continue;
    }
    if (!last && vertex.t != vertices_[k - 1].t && vertex.t != vertices_[k + 1].t) {
      const Vertex& next = vertices_[k + 1];
      const double elapsed = vertex.t - anchorT;
      const double low =
          std::max(lowSlope, (written(vertex) - kStraightTolerance - anchorZ) / elapsed);
      const double high =
          std::min(highSlope, (written(vertex) + kStraightTolerance - anchorZ) / elapsed);
      const double slope = (written(next) - anchorZ) / (next.t - anchorT);
      if (slope >= low && slope <= high) {
        lowSlope = low;
        highSlope = high;
        continue;
      }
    }
    points_.push_back(vertex.point);
    anchorT = vertex.t;
    anchorZ = written(vertex);
    anchor = vertex.point;
    lowSlope = -kInfinity;
    highSlope = kInfinity;
  }
}

}  // namespace orvane::testing
