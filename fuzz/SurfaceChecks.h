// What every cut of a move by the surface rule must satisfy, for the fuzz targets: the
// pieces lie on the move, in order, with finite coordinates, the last one ends exactly at
// the move's end with the lookup's height there, and each piece follows the surface
// between its ends (at its middle), with no step at a place where two pieces meet.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compensate/SurfaceSplit.h"
#include "support/ReferenceSplit.h"
#include "surface/HeightMap.h"

namespace orvane::fuzz {

// The written resolution the splitters keep points apart by: their default.
inline constexpr double kWrittenResolution = 1e-6;

// `finiteGrid`: every probed position and height is finite, so every height must be.
inline void CheckSurfacePieces(const HeightMap& heights, const Point3& from, const Point3& to,
                               const std::vector<SurfacePoint>& points, bool finiteGrid) {
  if (points.empty()) std::abort();
  const SurfacePoint& last = points.back();
  if (last.x != to.x || last.y != to.y || last.z != to.z) std::abort();
  const double expectedHeight = heights.InterpolateHeight(to.x, to.y);
  if (std::memcmp(&last.height, &expectedHeight, sizeof expectedHeight) != 0) std::abort();

  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double dz = to.z - from.z;
  // The direction scaled to a longest axis of 1, so that the squares of a tiny move's
  // differences cannot underflow.
  const double span = std::max(std::abs(dx), std::abs(dy));
  const double ux = dx / span;
  const double uy = dy / span;
  const double unitSquared = ux * ux + uy * uy;
  // Rounding allowance: a few units in the last place of the largest coordinate.
  const double scale = 1 + std::max({std::abs(from.x), std::abs(from.y), std::abs(from.z),
                                     std::abs(to.x), std::abs(to.y), std::abs(to.z)});
  const double allowance = 1e-12 * scale;
  double previousT = 0;
  const SurfacePoint* previous = nullptr;
  // The heights' own rounding is relative to the largest corner height: with corners of
  // 1e9, a height of 0 in the middle of a triangle comes out as 1e-7. A bend the split
  // leaves out, within the last written digit of the point beside it, departs by the
  // surface's slope across that digit.
  double largestHeight = 1;
  double lowest = 0;
  double highest = 0;
  // Far enough out (an arc about a centre 1e30 away) the move's own rounding is coarser
  // than the probed area, which it crosses between two neighbouring values of its
  // parameter: no place can be put inside, and the pieces are judged by the ends alone.
  const auto side = [](const std::array<double, 2>& edges) {
    return std::abs(edges[1] - edges[0]);
  };
  const bool resolved = allowance < 1e-6 * std::min(side(heights.XEdges()), side(heights.YEdges()));
  for (int c = 0; c < heights.columns(); ++c) {
    for (int r = 0; r < heights.rows(); ++r) {
      const double z = heights.surface().grid.at(c, r).z;
      largestHeight = std::max(largestHeight, std::abs(z));
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
  }
  const auto spacing = [](const GridAxis& axis) {
    return axis.cells() > 0 ? axis.Line(1) - axis.Line(0) : 1.0;
  };
  const double steepest =
      2 * (highest - lowest) / std::min(spacing(heights.xAxis()), spacing(heights.yAxis()));
  const double tolerance = 1e-9 * largestHeight + steepest * kWrittenResolution;
  for (const SurfacePoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    if (finiteGrid && !std::isfinite(p.height)) std::abort();
    if (span == 0) {
      if (p.x != to.x || p.y != to.y) std::abort();
      continue;
    }
    const double ax = p.x - from.x;
    const double ay = p.y - from.y;
    const double t = (ax / span * ux + ay / span * uy) / unitSquared;
    const double offLine = (ax * uy - ay * ux) / std::sqrt(unitSquared);
    if (t < -allowance || t > 1 + allowance || std::abs(offLine) > allowance) std::abort();
    if (std::abs(p.z - (from.z + t * dz)) > allowance) std::abort();
    if (t < previousT - allowance) std::abort();  // the pieces go forward
    previousT = t;
    // One X, Y at two heights is a step in the surface; between two places the surface
    // is one plane, so its height at the middle lies halfway.
    if (finiteGrid && previous != nullptr && p.x == previous->x && p.y == previous->y &&
        p.height != previous->height) {
      std::abort();
    }
    if (finiteGrid && resolved && previous != nullptr) {
      const double middle = heights.InterpolateHeight(previous->x + (p.x - previous->x) / 2,
                                                      previous->y + (p.y - previous->y) / 2);
      const double halfway = previous->height + (p.height - previous->height) / 2;
      if (!(std::abs(middle - halfway) <= tolerance)) std::abort();
    }
    previous = &p;
  }
}

// The split walks each move once; the reference makes each step over all its places in
// turn. Their points must agree bit for bit.
inline void CheckSameAsReference(testing::ReferenceSplitter& reference, const Point3& from,
                                 double writtenZ, const Point3& to,
                                 const std::vector<SurfacePoint>& points) {
  const std::vector<SurfacePoint>& expected = reference.Split(from, writtenZ, to);
  if (points.size() != expected.size()) std::abort();
  if (!points.empty() &&
      std::memcmp(points.data(), expected.data(), points.size() * sizeof(SurfacePoint)) != 0) {
    std::abort();
  }
}

}  // namespace orvane::fuzz
