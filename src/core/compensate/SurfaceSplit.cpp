#include "compensate/SurfaceSplit.h"

#include <cmath>
#include <limits>

namespace orvane {
namespace {

// A start within half the output's last digit (Z is written with six decimals) of the
// Z last written needs no point of its own.
constexpr double kSmallestStep = 5e-7;
// A point within this height of the straight line through its neighbours is left out:
// neighbouring planes that are one plane need no point between them.
constexpr double kStraightTolerance = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

const std::vector<SurfacePoint>& SurfaceSplitter::Split(const Point3& from, double fromWrittenZ,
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
    points_.push_back({to.x, to.y, to.z, heights_.InterpolateHeight(to.x, to.y)});
    return points_;
  }
  xPlaces_.Start(from.x, dx_, heights_.XEdges(), heights_.ClampX(from.x), heights_.ClampX(to.x),
                 heights_.xAxis());
  yPlaces_.Start(from.y, dy_, heights_.YEdges(), heights_.ClampY(from.y), heights_.ClampY(to.y),
                 heights_.yAxis());
  lastPlace_ = 0;
  TakeStart(fromWrittenZ);
  // The move is walked once from its start: from one grid line (or edge) to the next the
  // point stays in one cell, where only the cell's diagonal may lie between.
  for (double ta = 0; ta < 1;) {
    const double tb = NextLinePlace();
    const double diagonal = DiagonalCrossing(ta, tb);
    if (diagonal > 0) TakeVertex({diagonal, PointAt(diagonal)});
    TakeVertex({tb, PointAt(tb)});
    ta = tb;
  }
  Keep(undecided_);
  return points_;
}

// The places are (edge - start) / delta for each edge and each grid line the clamped
// coordinate crosses: with delta above 0 they rise with the lines, with delta below 0 they
// fall, so the lines are read backwards (the subtraction and the division each round, and
// rounding keeps the order, so they come sorted as they are).
void SurfaceSplitter::AxisPlaces::Start(double start, double delta,
                                        const std::array<double, 2>& edges, double first,
                                        double last, const GridAxis& axis) {
  start_ = start;
  delta_ = delta;
  edge_ = 0;
  axis_ = &axis;
  line_ = lineEnd_ = 0;
  nextEdge_ = nextLine_ = kInfinity;
  if (delta == 0) return;
  const auto inside = [](double t) { return t > 0 && t < 1 ? t : kInfinity; };  // NaN too
  edges_ = {inside((edges[0] - start) / delta), inside((edges[1] - start) / delta)};
  if (edges_[1] < edges_[0]) std::swap(edges_[0], edges_[1]);
  nextEdge_ = edges_[0];
  // The cell changes at lines low + 1 .. high: those above the lower clamped end and not
  // above the higher one.
  const int low = axis.CellOf(std::min(first, last));
  const int high = axis.CellOf(std::max(first, last));
  if (delta > 0) {
    line_ = low + 1;
    lineEnd_ = high + 1;
  } else {
    line_ = high;
    lineEnd_ = low;
  }
  AdvanceLine();
}

void SurfaceSplitter::AxisPlaces::AdvanceLine() {
  const int step = delta_ > 0 ? 1 : -1;
  while (line_ != lineEnd_) {
    const double t = (axis_->Line(line_) - start_) / delta_;
    line_ += step;
    if (t > 0 && t < 1) {
      nextLine_ = t;
      return;
    }
  }
  nextLine_ = kInfinity;
}

void SurfaceSplitter::AxisPlaces::Pop() {
  if (nextEdge_ <= nextLine_) {
    ++edge_;
    nextEdge_ = edge_ < edges_.size() ? edges_[edge_] : kInfinity;
  } else {
    AdvanceLine();
  }
}

// Every place comes once, in order: a place that two sources give alike counts once.
double SurfaceSplitter::NextLinePlace() {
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

// Across the cell the clamped point moves linearly between `ta` and `tb`; the diagonal is
// where its fractions across the cell in X and in Y are equal.
double SurfaceSplitter::DiagonalCrossing(double ta, double tb) const {
  const double middle = ta + (tb - ta) / 2;
  const GridAxis& xAxis = heights_.xAxis();
  const GridAxis& yAxis = heights_.yAxis();
  const int column = xAxis.CellOf(heights_.ClampX(XAt(middle)));
  const int row = yAxis.CellOf(heights_.ClampY(YAt(middle)));
  const auto across = [&](double t) {
    return xAxis.Fraction(column, heights_.ClampX(XAt(t))) -
           yAxis.Fraction(row, heights_.ClampY(YAt(t)));
  };
  const double a = across(ta);
  const double b = across(tb);
  if (!((a < 0 && b > 0) || (a > 0 && b < 0))) return -1;
  const double t = ta + a / (a - b) * (tb - ta);
  return t > ta && t < tb ? t : -1;
}

SurfacePoint SurfaceSplitter::PointAt(double t) const {
  const bool atEnd = t == 1;
  const double x = atEnd ? to_.x : XAt(t);
  const double y = atEnd ? to_.y : YAt(t);
  const double z = atEnd ? to_.z : from_.z + dz_ * t;
  return {x, y, z, heights_.InterpolateHeight(x, y)};
}

// The first piece starts from what was written; when that is not the start's height
// (after a rapid move, or none known), the tool goes to it first.
void SurfaceSplitter::TakeStart(double fromWrittenZ) {
  Vertex start{0, PointAt(0)};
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
  // Unwritten, the start stands where the line before ended.
  anchorX_ = start.point.x;
  anchorY_ = start.point.y;
  lowSlope_ = -kInfinity;
  highSlope_ = kInfinity;
}

// A point within kStraightTolerance of the straight line from the last kept point to the
// next one is left out, checked against all points left out since the last kept one (the
// slopes that pass them all narrow to a window); so is one within the written resolution
// of the last kept point or the next, in X and in Y, whose bend no written digit could
// show. The end stays.
void SurfaceSplitter::TakeVertex(const Vertex& next) {
  if (!anyUndecided_) {
    undecided_ = next;
    anyUndecided_ = true;
    return;
  }
  const auto written = [](const Vertex& v) { return v.point.z + v.point.height; };
  const auto near = [this](const SurfacePoint& p, double x, double y) {
    return std::abs(p.x - x) < writtenResolution_ && std::abs(p.y - y) < writtenResolution_;
  };
  const Vertex& vertex = undecided_;
  if (near(vertex.point, anchorX_, anchorY_) || near(vertex.point, next.point.x, next.point.y)) {
    previous_ = undecided_;
    undecided_ = next;
    return;
  }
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
  anchorX_ = vertex.point.x;
  anchorY_ = vertex.point.y;
  lowSlope_ = -kInfinity;
  highSlope_ = kInfinity;
}

}  // namespace orvane
