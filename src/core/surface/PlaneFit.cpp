#include "surface/PlaneFit.h"

#include <cmath>

namespace orvane {

void PlaneFit::Add(const Point3& p) {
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

std::optional<FittedPlane> PlaneFit::Fit() const {
  if (count_ < 3) return std::nullopt;
  const double n = count_;
  const double mx = sx_ / n;
  const double my = sy_ / n;
  const double mz = sz_ / n;
  // The normal equations about the mean.
  const double cxx = sxx_ - n * mx * mx;
  const double cyy = syy_ - n * my * my;
  const double cxy = sxy_ - n * mx * my;
  const double cxz = sxz_ - n * mx * mz;
  const double cyz = syz_ - n * my * mz;
  const double determinant = cxx * cyy - cxy * cxy;
  // Points on one line: the determinant vanishes against the spreads it is made of.
  if (!(determinant > 1e-9 * cxx * cyy) || !std::isfinite(determinant)) return std::nullopt;
  FittedPlane plane;
  plane.centreX = origin_.x + mx;
  plane.centreY = origin_.y + my;
  plane.height = origin_.z + mz;
  plane.slopeX = (cxz * cyy - cyz * cxy) / determinant;
  plane.slopeY = (cyz * cxx - cxz * cxy) / determinant;
  return plane;
}

}  // namespace orvane
