// The surface split made the plain way, one pass over all the move's places at a time:
// every candidate place collected and sorted, the plane of each stretch, the crossings,
// the points, then the points a straight line passes left out. The reference that
// SurfaceSplitter, which does it all in one pass along the move, must match bit for bit.
#pragma once

#include <vector>

#include "compensate/SurfaceSplit.h"
#include "surface/HeightMap.h"

namespace orvane::testing {

class ReferenceSplitter {
 public:
  explicit ReferenceSplitter(const HeightMap& heights) : heights_(heights) {}

  // The pieces of the feed move from `from` to `to` (programmed, finite), as the points
  // that end them, in order. `fromWrittenZ` is the Z last written at `from` (kUnset when
  // none); when it is not the start's own height the first point steps to it. Each
  // piece's height is one plane of the lookup, taken at the piece's ends; a point the
  // straight line through its neighbours already passes is left out. The last point is
  // `to` exactly, with InterpolateHeight there. The list lives until the next call.
  const std::vector<SurfacePoint>& Split(const Point3& from, double fromWrittenZ, const Point3& to);

 private:
  struct Crossing {
    double t;  // where along the move, 0 .. 1: the first place of the new plane
    SurfacePlane before;
    SurfacePlane after;
  };
  struct Vertex {
    double t;
    SurfacePoint point;
  };

  // The point at `t` along the move and its plane.
  double XAt(double t) const { return from_.x + dx_ * t; }
  double YAt(double t) const { return from_.y + dy_ * t; }
  SurfacePlane PlaneAt(double t) { return heights_.PlaneAt(XAt(t), YAt(t), hint_); }

  void CollectCellCandidates();
  void AddTriangleCandidates();
  void FindCrossings();
  void LocateCrossing(double low, SurfacePlane before, double guess, double high,
                      const SurfacePlane& after);
  SurfacePoint PointAt(double t, const SurfacePlane& plane) const;
  void EmitVertices(double fromWrittenZ);
  void LeaveOutStraightVertices();

  const HeightMap& heights_;
  Point3 from_;
  Point3 to_;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double dz_ = 0.0;
  double resolution_ = 0.0;  // steps of t below this do not move the point
  bool startWritten_ = false;
  PlaneHint hint_;  // the lookup's answers for the last point looked up
  // Scratch, kept between calls to spare allocations.
  std::vector<double> candidates_;  // places along the move where the plane may change
  std::vector<double> extra_;
  std::vector<SurfacePlane> planes_;  // of each stretch between two candidates
  std::vector<Crossing> crossings_;
  std::vector<Vertex> vertices_;
  std::vector<SurfacePoint> points_;
};

}  // namespace orvane::testing
