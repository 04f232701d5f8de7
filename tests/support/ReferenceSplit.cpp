#include "support/ReferenceSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace orvane::testing {
namespace {

// A jump in height smaller than half the output's last digit (Z is written with six
// decimals) is not written as a step of its own.
constexpr double kSmallestStep = 5e-7;
// A point within this height of the straight line through its neighbours is left out:
// neighbouring planes that are one plane need no point between them.
constexpr double kStraightTolerance = 1e-9;
// Where rounding makes the lookup change plane more than once at one place, the
// changes followed there; beyond them the move goes on with the plane found after it.
constexpr int kMaxPlanesPerCrossing = 8;
// Steps of t at the smallest resolution, before the search for a crossing widens.
constexpr double kResolutionUlps = 4.0;

}  // namespace

const std::vector<SurfacePoint>& ReferenceSplitter::Split(const Point3& from, double fromWrittenZ,
                                                          const Point3& to) {
  from_ = from;
  to_ = to;
  dx_ = to.x - from.x;
  dy_ = to.y - from.y;
  dz_ = to.z - from.z;
  points_.clear();
  // Along Z alone the height stays; a move whose length overflows (coordinates no
  // machine reaches) has no places between its ends to cut at.
  if ((dx_ == 0 && dy_ == 0) || !std::isfinite(dx_) || !std::isfinite(dy_) || !std::isfinite(dz_)) {
    points_.push_back({to.x, to.y, to.z, heights_.InterpolateHeight(to.x, to.y, hint_)});
    return points_;
  }
  // Near t = 1 a step of t moves the point by about the machine epsilon of t times the
  // move; far from the origin the coordinates' own rounding is coarser.
  const double largest =
      std::max({std::abs(from.x), std::abs(from.y), std::abs(to.x), std::abs(to.y)});
  const double span = std::max(std::abs(dx_), std::abs(dy_));
  resolution_ =
      kResolutionUlps * std::numeric_limits<double>::epsilon() * std::max(1.0, largest / span);

  CollectCellCandidates();
  AddTriangleCandidates();
  FindCrossings();
  EmitVertices(fromWrittenZ);
  LeaveOutStraightVertices();
  return points_;
}

// Where the move reaches the area's edges and the lookup's column and row boundaries.
void ReferenceSplitter::CollectCellCandidates() {
  candidates_.assign({0.0, 1.0});
  auto add = [this](double t) {
    if (t > 0 && t < 1) candidates_.push_back(t);  // a NaN is left out too
  };
  // `first` and `last`: the clamped coordinate at the move's ends, the range in which
  // the lookup's boundaries can be met.
  auto addAxis = [&](double start, double delta, const std::array<double, 2>& edges, double first,
                     double last, std::span<const double> boundaries) {
    if (delta == 0) return;
    for (double edge : edges) add((edge - start) / delta);
    const auto low = std::lower_bound(boundaries.begin(), boundaries.end(), std::min(first, last));
    const auto high = std::upper_bound(low, boundaries.end(), std::max(first, last));
    for (auto boundary = low; boundary != high; ++boundary) add((*boundary - start) / delta);
  };
  addAxis(from_.x, dx_, heights_.XEdges(), heights_.ClampX(from_.x), heights_.ClampX(to_.x),
          heights_.ColumnBoundaries());
  addAxis(from_.y, dy_, heights_.YEdges(), heights_.ClampY(from_.y), heights_.ClampY(to_.y),
          heights_.RowBoundaries());
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
}

// Within each cell, where the move crosses the two rays from the low corner that bound
// the triangle along the row (the row's direction and the dividing angle), worked out
// on the clamped point that the lookup sees; then the plane of every stretch.
void ReferenceSplitter::AddTriangleCandidates() {
  static const double kAngle = HeightMap::TriangleDividingAngle();
  static const std::array<std::array<double, 2>, 2> kRays = {
      {{1.0, 0.0}, {std::cos(kAngle), std::sin(kAngle)}}};

  extra_.assign(1, candidates_.front());
  planes_.clear();
  for (std::size_t k = 0; k + 1 < candidates_.size(); ++k) {
    const double ta = candidates_[k];
    const double tb = candidates_[k + 1];
    const SurfacePlane plane = PlaneAt(ta + (tb - ta) / 2);
    const double ax = heights_.ClampX(XAt(ta));
    const double ay = heights_.ClampY(YAt(ta));
    const double wx = heights_.ClampX(XAt(tb)) - ax;
    const double wy = heights_.ClampY(YAt(tb)) - ay;
    const Point3& corner = heights_.LowCorner(plane);
    const double vx = ax - corner.x;
    const double vy = ay - corner.y;
    std::array<double, 2> crossings{};
    std::size_t count = 0;
    for (const auto& [ux, uy] : kRays) {
      const double across = wx * uy - wy * ux;
      if (across == 0) continue;  // parallel, or the clamped point stands still
      const double s = (ux * vy - uy * vx) / across;
      if (!(s > 0 && s < 1)) continue;
      // Behind the corner the ray bounds nothing; a little slack keeps a crossing that
      // rounding puts just behind it.
      const double along = (vx + s * wx) * ux + (vy + s * wy) * uy;
      if (along < -1e-6 * (std::abs(wx) + std::abs(wy))) continue;
      crossings[count++] = ta + s * (tb - ta);
    }
    if (count == 2 && crossings[1] < crossings[0]) std::swap(crossings[0], crossings[1]);
    double start = ta;
    for (std::size_t c = 0; c < count; ++c) {
      if (!(crossings[c] > start && crossings[c] < tb)) continue;
      planes_.push_back(PlaneAt(start + (crossings[c] - start) / 2));
      extra_.push_back(crossings[c]);
      start = crossings[c];
    }
    planes_.push_back(start == ta ? plane : PlaneAt(start + (tb - start) / 2));
    extra_.push_back(tb);
  }
  candidates_.swap(extra_);
}

// Every place between two stretches of different planes, placed where the lookup itself
// changes plane.
void ReferenceSplitter::FindCrossings() {
  crossings_.clear();
  for (std::size_t k = 1; k < planes_.size(); ++k) {
    if (planes_[k] == planes_[k - 1]) continue;
    const double low = candidates_[k - 1] + (candidates_[k] - candidates_[k - 1]) / 2;
    const double high = candidates_[k] + (candidates_[k + 1] - candidates_[k]) / 2;
    LocateCrossing(low, planes_[k - 1], candidates_[k], high, planes_[k]);
  }
}

// The lookup gives `before` at `low` and `after` at `high`; `guess` is where the geometry
// puts the change. Searches outward from the guess in widening steps, then halves the
// bracket down to the resolution.
void ReferenceSplitter::LocateCrossing(double low, SurfacePlane before, double guess, double high,
                                       const SurfacePlane& after) {
  for (int found = 0; found < kMaxPlanesPerCrossing; ++found) {
    double a = low;
    double b = high;
    SurfacePlane atB = after;
    const double start = guess > low && guess < high ? guess : low + (high - low) / 2;
    double step = resolution_;
    const SurfacePlane atStart = PlaneAt(start);
    if (atStart == before) {
      a = start;
      for (double next = a + step; next < high; next = a + step) {
        const SurfacePlane plane = PlaneAt(next);
        if (plane != before) {
          b = next;
          atB = plane;
          break;
        }
        a = next;
        step *= 2;
      }
    } else {
      b = start;
      atB = atStart;
      for (double next = b - step; next > low; next = b - step) {
        const SurfacePlane plane = PlaneAt(next);
        if (plane == before) {
          a = next;
          break;
        }
        b = next;
        atB = plane;
        step *= 2;
      }
    }
    while (b - a > resolution_) {
      const double middle = a + (b - a) / 2;
      if (middle <= a || middle >= b) break;
      const SurfacePlane plane = PlaneAt(middle);
      if (plane == before) {
        a = middle;
      } else {
        b = middle;
        atB = plane;
      }
    }
    crossings_.push_back({b, before, atB});
    if (atB == after) return;
    // Rounding put a further plane in between: follow it to the next change.
    before = atB;
    low = b;
    guess = b;
  }
}

SurfacePoint ReferenceSplitter::PointAt(double t, const SurfacePlane& plane) const {
  const bool atEnd = t == 1;
  const double x = atEnd ? to_.x : XAt(t);
  const double y = atEnd ? to_.y : YAt(t);
  const double z = atEnd ? to_.z : from_.z + dz_ * t;
  return {x, y, z, heights_.HeightOnPlane(plane, x, y)};
}

// The start, each crossing (twice where the height jumps: the old plane's height, then
// the new one's) and the end.
void ReferenceSplitter::EmitVertices(double fromWrittenZ) {
  vertices_.clear();
  const SurfacePoint start = PointAt(0, planes_.front());
  // The first piece starts from what was written; when that is not the start's height
  // (after a rapid move, or none known), a step to it comes first.
  startWritten_ = !IsKnown(fromWrittenZ) ||
                  !(std::abs(fromWrittenZ - (start.z + start.height)) <= kSmallestStep);
  vertices_.push_back({0, start});
  if (!startWritten_) vertices_.back().point.height = fromWrittenZ - start.z;

  auto addCrossing = [this](double t, const SurfacePlane& before, double newHeight) {
    SurfacePoint point = PointAt(t, before);
    if (!(std::abs(newHeight - point.height) <= kSmallestStep)) vertices_.push_back({t, point});
    point.height = newHeight;
    vertices_.push_back({t, point});
  };
  for (const Crossing& crossing : crossings_) {
    addCrossing(crossing.t, crossing.before,
                heights_.HeightOnPlane(crossing.after, XAt(crossing.t), YAt(crossing.t)));
  }
  const SurfacePlane& last = crossings_.empty() ? planes_.front() : crossings_.back().after;
  addCrossing(1, last, heights_.InterpolateHeight(to_.x, to_.y, hint_));
}

// Leaves out every vertex that the straight line from the last kept one to the next one
// passes within kStraightTolerance, checked against all vertices left out since the last
// kept one (the slopes that pass them all narrow to a window). Both vertices of a step,
// and the end, stay.
void ReferenceSplitter::LeaveOutStraightVertices() {
  const auto written = [](const Vertex& v) { return v.point.z + v.point.height; };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (startWritten_) points_.push_back(vertices_.front().point);
  double anchorT = 0;
  double anchorZ = written(vertices_.front());
  double lowSlope = -kInfinity;
  double highSlope = kInfinity;
  for (std::size_t k = 1; k < vertices_.size(); ++k) {
    const Vertex& vertex = vertices_[k];
    const bool last = k + 1 == vertices_.size();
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
    lowSlope = -kInfinity;
    highSlope = kInfinity;
  }
}

}  // namespace orvane::testing
