// The surface split made the plain way, one step over all the move's places at a time:
// every grid line and edge the move meets collected and sorted, the diagonal crossing of
// each cell between them, the points, then the points a straight line passes left out.
// The reference that SurfaceSplitter, which does it all in one pass along the move, must
// match bit for bit.
#pragma once

#include <vector>

#include "compensate/SurfaceSplit.h"
#include "surface/HeightMap.h"

namespace orvane::testing {

class ReferenceSplitter {
 public:
  explicit ReferenceSplitter(const HeightMap& heights) : heights_(heights) {}

  // As SurfaceSplitter::SetWrittenResolution.
  void SetWrittenResolution(double resolution) { writtenResolution_ = resolution; }

  // As SurfaceSplitter::Split.
  const std::vector<SurfacePoint>& Split(const Point3& from, double fromWrittenZ, const Point3& to);

 private:
  struct Vertex {
    double t;
    SurfacePoint point;
  };

  double XAt(double t) const { return from_.x + dx_ * t; }
  double YAt(double t) const { return from_.y + dy_ * t; }

  void CollectLinePlaces();
  void AddDiagonalPlaces();
  SurfacePoint PointAt(double t) const;
  void LeaveOutStraightVertices(double fromWrittenZ);

  const HeightMap& heights_;
  double writtenResolution_ = 1e-6;
  Point3 from_;
  Point3 to_;
  double dx_ = 0.0;
  double dy_ = 0.0;
  double dz_ = 0.0;
  // Scratch, kept between calls to spare allocations.
  std::vector<double> places_;  // along the move, where the surface may bend under it
  std::vector<double> withDiagonals_;
  std::vector<Vertex> vertices_;
  std::vector<SurfacePoint> points_;
};

}  // namespace orvane::testing
