// The plane z = a + b x + c y closest to a set of points in the least-squares sense:
// the best-fit plane of a probed surface (its tilt) and of a point's neighbours.
#pragma once

#include <optional>

#include "geom/Point3.h"

namespace orvane {

struct FittedPlane {
  double centreX = 0.0;  // the points' mean X and Y, about which the slopes are taken
  double centreY = 0.0;
  double height = 0.0;  // at the centre
  double slopeX = 0.0;  // dz/dx
  double slopeY = 0.0;  // dz/dy

  double HeightAt(double x, double y) const {
    return height + slopeX * (x - centreX) + slopeY * (y - centreY);
  }
  // How far `p` lies above the plane (below: negative).
  double Departure(const Point3& p) const { return p.z - HeightAt(p.x, p.y); }
};

// Sums of the points added one by one. Points with a coordinate that is not finite are
// left out by the caller.
class PlaneFit {
 public:
  // Inline: the suspect-point check adds every point's neighbours, tens of thousands.
  void Add(const Point3& p) {
    if (count_ == 0) origin_ = p;
    const double x = p.x - origin_.x;
    const double y = p.y - origin_.y;
    const double z = p.z - origin_.z;
    ++count_;
    sx_ += x;
    sy_ += y;
    sz_ += z;
    sxx_ += x * x;
    syy_ += y * y;
    sxy_ += x * y;
    sxz_ += x * z;
    syz_ += y * z;
  }
  int count() const { return count_; }
  // nullopt for fewer than three points or points all on one line (no plane is defined).
  std::optional<FittedPlane> Fit() const;

 private:
  // Sums about the first point added, which keeps them small for coordinates far from 0.
  Point3 origin_;
  int count_ = 0;
  double sx_ = 0, sy_ = 0, sz_ = 0;
  double sxx_ = 0, syy_ = 0, sxy_ = 0, sxz_ = 0, syz_ = 0;
};

}  // namespace orvane
