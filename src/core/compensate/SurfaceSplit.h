// Cuts a straight feed move where the cell-diagonal surface bends under it: where the
// move crosses a grid line, a cell's diagonal or the edge of the probed area. Between two
// such places the surface's height along the move is linear, so one straight piece
// follows it exactly, however long. The surface has no steps, so neither has the path.
#pragma once

#include <algorithm>
#include <array>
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

// Over a map of the cell-diagonal surface (SurfaceTriangles::kCellDiagonal), the
// surface split's.
class SurfaceSplitter {
 public:
  explicit SurfaceSplitter(const HeightMap& heights) : heights_(heights) {}

  // Points nearer each other than this along X and along Y may be written at one place
  // (the last digit written, in the probe map's units): a point that near the point
  // kept before it, or the one after it, is left out, so that no two lines of a move
  // stand at one X, Y. A unit of the sixth decimal unless set.
  void SetWrittenResolution(double resolution) { writtenResolution_ = resolution; }

  // The pieces of the feed move from `from` to `to` (programmed, finite), as the points
  // that end them, in order. `fromWrittenZ` is the Z last written at `from` (kUnset when
  // none); when it is not the start's own height the first point goes down (or up) to it
  // there, the tool joining the surface before it moves on. Each point's height is the
  // lookup's own at it; a point the straight line through its neighbours already passes
  // is left out, as is one that would be written at the place of a point beside it. The
  // last point is `to` exactly, with InterpolateHeight there. The list lives until the
  // next call.
  const std::vector<SurfacePoint>& Split(const Point3& from, double fromWrittenZ, const Point3& to);

 private:
  struct Vertex {
    double t;  // where along the move, 0 .. 1
    SurfacePoint point;
  };
  // One axis's places along the move where the surface may bend, in order: where the
  // move meets the area's two edges and the grid lines the clamped coordinate crosses.
  // Each place is worked out as it is reached; only those strictly between the move's
  // ends count.
  class AxisPlaces {
   public:
    void Start(double start, double delta, const std::array<double, 2>& edges, double first,
               double last, const GridAxis& axis);
    // The next place, +infinity when there is none.
    double Next() const { return std::min(nextEdge_, nextLine_); }
    void Pop();

   private:
    void AdvanceLine();

    double start_ = 0.0;
    double delta_ = 0.0;
    std::array<double, 2> edges_{};  // along the move, in order; +infinity for none
    std::size_t edge_ = 0;
    double nextEdge_ = 0.0;
    const GridAxis* axis_ = nullptr;
    int line_ = 0;  // the next grid line read, counting down when delta_ < 0
    int lineEnd_ = 0;
    double nextLine_ = 0.0;
  };

  double XAt(double t) const { return from_.x + dx_ * t; }
  double YAt(double t) const { return from_.y + dy_ * t; }

  // The next place after the last one taken where a grid line or an edge is met, both
  // axes merged; 1 once there is none left.
  double NextLinePlace();
  // Where the move, from `ta` to `tb` within one cell, crosses the cell's diagonal; -1
  // when it does not.
  double DiagonalCrossing(double ta, double tb) const;
  SurfacePoint PointAt(double t) const;
  // The start's point, from which every other point follows.
  void TakeStart(double fromWrittenZ);
  // Each point after the start, in order: the one before it is kept unless the straight
  // line from the last kept point to this one passes it (and every point left out since).
  void TakeVertex(const Vertex& vertex);
  void Keep(const Vertex& vertex);

  const HeightMap& heights_;
  double writtenResolution_ = 1e-6;
  Point3 from_;
  Point3 to_;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double dz_ = 0.0;
  AxisPlaces xPlaces_;
  AxisPlaces yPlaces_;
  double lastPlace_ = 0.0;  // the last place NextLinePlace gave
  // The points: the one before the undecided one, the undecided one, and the line from
  // the last kept point that passes every point left out since it.
  Vertex previous_{};
  Vertex undecided_{};
  bool anyUndecided_ = false;
  double anchorT_ = 0.0;
  double anchorZ_ = 0.0;
  double anchorX_ = 0.0;  // where the last kept point stands
  double anchorY_ = 0.0;
  double lowSlope_ = 0.0;
  double highSlope_ = 0.0;
  std::vector<SurfacePoint> points_;
};

}  // namespace orvane
