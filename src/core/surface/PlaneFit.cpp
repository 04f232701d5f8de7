#include "surface/PlaneFit.h"

#include <cmath>

namespace orvane {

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
