#include "compensate/SurfaceSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace orvane {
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
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

const std::vector<SurfacePoint>& SurfaceSplitter::Split(const Point3& from, double fromWrittenZ,
                                                        const Point3& to) {
  from_ = from;
  to_ = to;
  dx_ = to.x - from.x;
  dy_ = to.y - from.y;
  dz_ = to.z - from.z;
  fromWrittenZ_ = fromWrittenZ;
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

  // The move is walked once from its start: cell by cell, each cell's stretch cut where
  // it crosses a triangle's boundary, each change of plane located and its points taken
  // as it is reached.
  xPlaces_.Start(from.x, dx_, heights_.XEdges(), heights_.ClampX(from.x), heights_.ClampX(to.x),
                 heights_.ColumnBoundaries());
  yPlaces_.Start(from.y, dy_, heights_.YEdges(), heights_.ClampY(from.y), heights_.ClampY(to.y),
                 heights_.RowBoundaries());
  lastPlace_ = 0;
  anyStretch_ = false;
  anyCrossing_ = false;
  anyUndecided_ = false;
  for (double ta = 0; ta < 1;) {
    const double tb = NextCellPlace();
    WalkCell(ta, tb);
    ta = tb;
  }
  // The end, with the lookup's own height there.
  TakeCrossing(1, anyCrossing_ ? lastAfter_ : firstPlane_,
               heights_.InterpolateHeight(to_.x, to_.y, hint_));
  Keep(undecided_);
  return points_;
}

// The places are (edge - start) / delta for each edge and each boundary in the range the
// clamped coordinate runs through: with delta above 0 they rise with the boundaries, with
// delta below 0 they fall, so the boundaries are read backwards (the subtraction and the
// division each round, and rounding keeps the order, so they come sorted as they are).
void SurfaceSplitter::AxisPlaces::Start(double start, double delta,
                                        const std::array<double, 2>& edges, double first,
                                        double last, std::span<const double> boundaries) {
  start_ = start;
  delta_ = delta;
  edge_ = 0;
  boundaries_ = boundaries.data();
  boundary_ = boundaryEnd_ = 0;
  nextEdge_ = nextBoundary_ = kInfinity;
  if (delta == 0) return;
  const auto inside = [](double t) { return t > 0 && t < 1 ? t : kInfinity; };  // NaN too
  edges_ = {inside((edges[0] - start) / delta), inside((edges[1] - start) / delta)};
  if (edges_[1] < edges_[0]) std::swap(edges_[0], edges_[1]);
  nextEdge_ = edges_[0];
  // The range std::lower_bound and std::upper_bound would give. Moves come one after
  // another (an arc's chords most of all): the first boundary reached is mostly the
  // last move's or next to it, and the range is walked through below in any case.
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(boundaries.size());
  const double lowest = std::min(first, last);
  const double highest = std::max(first, last);
  const auto isLow = [&](std::ptrdiff_t i) {  // the first boundary not below `lowest`
    return i >= 0 && i <= count && (i == 0 || boundaries[i - 1] < lowest) &&
           (i == count || !(boundaries[i] < lowest));
  };
  std::ptrdiff_t lowIndex = lowHint_;
  if (!isLow(lowIndex)) {
    if (isLow(lowIndex + 1)) {
      ++lowIndex;
    } else if (isLow(lowIndex - 1)) {
      --lowIndex;
    } else {
      lowIndex =
          std::lower_bound(boundaries.begin(), boundaries.end(), lowest) - boundaries.begin();
    }
  }
  lowHint_ = lowIndex;
  std::ptrdiff_t highIndex = lowIndex;
  while (highIndex < count && !(highest < boundaries[highIndex])) ++highIndex;
  if (delta > 0) {
    boundary_ = lowIndex;
    boundaryEnd_ = highIndex;
  } else {
    boundary_ = highIndex - 1;
    boundaryEnd_ = lowIndex - 1;
  }
  AdvanceBoundary();
}

void SurfaceSplitter::AxisPlaces::AdvanceBoundary() {
  const std::ptrdiff_t step = delta_ > 0 ? 1 : -1;
  while (boundary_ != boundaryEnd_) {
    const double t = (boundaries_[boundary_] - start_) / delta_;
    boundary_ += step;
    if (t > 0 && t < 1) {
      nextBoundary_ = t;
      return;
    }
  }
  nextBoundary_ = kInfinity;
}

void SurfaceSplitter::AxisPlaces::Pop() {
  if (nextEdge_ <= nextBoundary_) {
    ++edge_;
    nextEdge_ = edge_ < edges_.size() ? edges_[edge_] : kInfinity;
  } else {
    AdvanceBoundary();
  }
}

// Every place comes once, in order: a place that two sources give alike counts once.
double SurfaceSplitter::NextCellPlace() {
  for (;;) {
    const double x = xPlaces_.Next();
    const double y = yPlaces_.Next();
    const double place = std::min(x, y);
    if (place == kInfinity) return 1;
    if (x <= y) {
      xPlaces_.Pop();
    } else {
      yPlaces_.Pop();
    }
    if (place != lastPlace_) {
      lastPlace_ = place;
      return place;
    }
  }
}

// Within the cell, where the move crosses the two rays from the low corner that bound
// the triangle along the row (the row's direction and the dividing angle), worked out
// on the clamped point that the lookup sees; then the plane of every piece.
void SurfaceSplitter::WalkCell(double ta, double tb) {
  static const double kAngle = HeightMap::TriangleDividingAngle();
  static const std::array<std::array<double, 2>, 2> kRays = {
      {{1.0, 0.0}, {std::cos(kAngle), std::sin(kAngle)}}};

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
    TakeStretch(start, crossings[c], PlaneAt(start + (crossings[c] - start) / 2));
    start = crossings[c];
  }
  TakeStretch(start, tb, start == ta ? plane : PlaneAt(start + (tb - start) / 2));
}

// Where this stretch's plane differs from the last one's, the change lies between the
// middles of the two stretches, most likely where they meet.
void SurfaceSplitter::TakeStretch(double start, double end, const SurfacePlane& plane) {
  if (!anyStretch_) {
    anyStretch_ = true;
    firstPlane_ = plane;
    TakeStart(plane, fromWrittenZ_);
  } else if (plane != stretchPlane_) {
    const double low = stretchStart_ + (stretchEnd_ - stretchStart_) / 2;
    const double high = start + (end - start) / 2;
    LocateCrossing(low, stretchPlane_, start, high, plane);
  }
  stretchStart_ = start;
  stretchEnd_ = end;
  stretchPlane_ = plane;
}

// The lookup gives `before` at `low` and `after` at `high`; `guess` is where the geometry
// puts the change. Searches outward from the guess in widening steps, then halves the
// bracket down to the resolution.
void SurfaceSplitter::LocateCrossing(double low, SurfacePlane before, double guess, double high,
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
    anyCrossing_ = true;
    lastAfter_ = atB;
    TakeCrossing(b, before, heights_.HeightOnPlane(atB, XAt(b), YAt(b)));
    if (atB == after) return;
    // Rounding put a further plane in between: follow it to the next change.
    before = atB;
    low = b;
    guess = b;
  }
}

SurfacePoint SurfaceSplitter::PointAt(double t, const SurfacePlane& plane) const {
  const bool atEnd = t == 1;
  const double x = atEnd ? to_.x : XAt(t);
  const double y = atEnd ? to_.y : YAt(t);
  const double z = atEnd ? to_.z : from_.z + dz_ * t;
  return {x, y, z, heights_.HeightOnPlane(plane, x, y)};
}

// The first piece starts from what was written; when that is not the start's height
// (after a rapid move, or none known), a step to it comes first.
void SurfaceSplitter::TakeStart(const SurfacePlane& plane, double fromWrittenZ) {
  Vertex start{0, PointAt(0, plane)};
  const bool startWritten =
      !IsKnown(fromWrittenZ) ||
      !(std::abs(fromWrittenZ - (start.point.z + start.point.height)) <= kSmallestStep);
  if (startWritten) {
    points_.push_back(start.point);
  } else {
    start.point.height = fromWrittenZ - start.point.z;
  }
  previous_ = start;
  anyUndecided_ = false;
  anchorT_ = 0;
  anchorZ_ = start.point.z + start.point.height;
  lowSlope_ = -kInfinity;
  highSlope_ = kInfinity;
}

// Twice where the height jumps: the old plane's height, then the new one's.
void SurfaceSplitter::TakeCrossing(double t, const SurfacePlane& before, double newHeight) {
  Vertex vertex{t, PointAt(t, before)};
  if (!(std::abs(newHeight - vertex.point.height) <= kSmallestStep)) TakeVertex(vertex);
  vertex.point.height = newHeight;
  TakeVertex(vertex);
}

// A point within kStraightTolerance of the straight line from the last kept point to the
// next one is left out, checked against all points left out since the last kept one (the
// slopes that pass them all narrow to a window). Both points of a step, and the end, stay.
void SurfaceSplitter::TakeVertex(const Vertex& next) {
  if (!anyUndecided_) {
    undecided_ = next;
    anyUndecided_ = true;
    return;
  }
  const auto written = [](const Vertex& v) { return v.point.z + v.point.height; };
  const Vertex& vertex = undecided_;
  bool leftOut = false;
  if (vertex.t != previous_.t && vertex.t != next.t) {
    const double elapsed = vertex.t - anchorT_;
    const double low =
        std::max(lowSlope_, (written(vertex) - kStraightTolerance - anchorZ_) / elapsed);
    const double high =
        std::min(highSlope_, (written(vertex) + kStraightTolerance - anchorZ_) / elapsed);
    const double slope = (written(next) - anchorZ_) / (next.t - anchorT_);
    if (slope >= low && slope <= high) {
      lowSlope_ = low;
      highSlope_ = high;
      leftOut = true;
    }
  }
  if (!leftOut) Keep(vertex);
  previous_ = undecided_;
  undecided_ = next;
}

void SurfaceSplitter::Keep(const Vertex& vertex) {
  points_.push_back(vertex.point);
  anchorT_ = vertex.t;
  anchorZ_ = vertex.point.z + vertex.point.height;
  lowSlope_ = -kInfinity;
  highSlope_ = kInfinity;
}

}  // namespace orvane
