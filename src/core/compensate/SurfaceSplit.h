// Cuts a straight feed move where the height lookup changes plane. Between two such
// places the lookup's height along the move is linear, so one straight piece follows it
// exactly, however long; where the height jumps, the same X, Y is written twice.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "job/JobSettings.h"
#include "surface/HeightMap.h"

namespace orvane {

// The end of one written piece: its programmed X, Y and Z, and the surface height that is
// added to Z.
struct SurfacePoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double height = 0.0;
};

class SurfaceSplitter {
 public:
  explicit SurfaceSplitter(const HeightMap& heights) : heights_(heights) {}

  // The pieces of the feed move from `from` to `to` (programmed, finite), as the points
  // that end them, in order. `fromWrittenZ` is the Z last written at `from` (kUnset when
  // none); when it is not the start's own height the first point steps to it. Each
  // piece's height is one plane of the lookup, taken at the piece's ends; a point the
  // straight line through its neighbours already passes is left out. The last point is
  // `to` exactly, with InterpolateHeight there. The list lives until the next call.
  const std::vector<SurfacePoint>& Split(const Point3& from, double fromWrittenZ, const Point3& to);

 private:
  struct Vertex {
    double t;  // where along the move, 0 .. 1
    SurfacePoint point;
  };
  // One axis's places along the move where the lookup may change, in order: where the
  // move meets the area's two edges and the lookup's boundaries on that axis. Each place
  // is worked out as it is reached; only those strictly between the move's ends count.
  class AxisPlaces {
   public:
    void Start(double start, double delta, const std::array<double, 2>& edges, double first,
               double last, std::span<const double> boundaries);
    // The next place, +infinity when there is none.
    double Next() const { return std::min(nextEdge_, nextBoundary_); }
    void Pop();

   private:
    void AdvanceBoundary();

    double start_ = 0.0;
    double delta_ = 0.0;
    std::array<double, 2> edges_{};  // along the move, in order; +infinity for none
    std::size_t edge_ = 0;
    double nextEdge_ = 0.0;
    const double* boundaries_ = nullptr;
    std::ptrdiff_t boundary_ = 0;  // the next one read, counting down when delta_ < 0
    std::ptrdiff_t boundaryEnd_ = 0;
    double nextBoundary_ = 0.0;
    std::ptrdiff_t lowHint_ = 0;  // the first boundary in range for the last move
  };

  // The point at `t` along the move and its plane.
  double XAt(double t) const { return from_.x + dx_ * t; }
  double YAt(double t) const { return from_.y + dy_ * t; }
  [[gnu::always_inline]] SurfacePlane PlaneAt(double t) {
    return heights_.PlaneAt(XAt(t), YAt(t), hint_);
  }

  // The next place after the last one taken where the cell may change, both axes
  // merged; 1 once there is none left.
  double NextCellPlace();
  // The cell stretch from `ta` to `tb`, cut where it crosses the triangles' boundaries;
  // each piece goes to TakeStretch.
  void WalkCell(double ta, double tb);
  // A stretch of one plane, following the last one taken.
  void TakeStretch(double start, double end, const SurfacePlane& plane);
  void LocateCrossing(double low, SurfacePlane before, double guess, double high,
                      const SurfacePlane& after);
  SurfacePoint PointAt(double t, const SurfacePlane& plane) const;
  // The start's point, from which every other point follows.
  void TakeStart(const SurfacePlane& plane, double fromWrittenZ);
  // The points of a place where the plane changes from `before` to a plane of height
  // `newHeight` there: the old plane's height first where the height jumps.
  void TakeCrossing(double t, const SurfacePlane& before, double newHeight);
  // Each point after the start, in order: the one before it is kept unless the straight
  // line from the last kept point to this one passes it (and every point left out since).
  void TakeVertex(const Vertex& vertex);
  void Keep(const Vertex& vertex);

  const HeightMap& heights_;
  Point3 from_;
  Point3 to_;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double dz_ = 0.0;
  double fromWrittenZ_ = 0.0;  // the Z last written at the start, kUnset when none
  double resolution_ = 0.0;    // steps of t below this do not move the point
  PlaneHint hint_;             // the lookup's answers for the last point looked up
  AxisPlaces xPlaces_;
  AxisPlaces yPlaces_;
  double lastPlace_ = 0.0;  // the last place NextCellPlace gave
  // The stretch taken last: where it starts and ends, and its plane.
  bool anyStretch_ = false;
  double stretchStart_ = 0.0;
  double stretchEnd_ = 0.0;
  SurfacePlane stretchPlane_;
  SurfacePlane firstPlane_;
  bool anyCrossing_ = false;
  SurfacePlane lastAfter_;  // the plane after the last crossing
  // The points: the one before the undecided one, the undecided one, and the line from
  // the last kept point that passes every point left out since it.
  Vertex previous_{};
  Vertex undecided_{};
  bool anyUndecided_ = false;
  double anchorT_ = 0.0;
  double anchorZ_ = 0.0;
  double lowSlope_ = 0.0;
  double highSlope_ = 0.0;
  std::vector<SurfacePoint> points_;
};

}  // namespace orvane
