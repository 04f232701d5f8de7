#include "surface/NeighbourFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace orvane {
namespace {

constexpr std::size_t kMostTerms = 6;
// A pivot this small against the largest diagonal entry of the normal equations means
// the neighbours do not fix the fit (their places lie on a line, or on a conic).
constexpr double kSmallestPivot = 1e-9;

std::size_t TermCount(FitShape shape) { return shape == FitShape::kQuadratic ? 6 : 3; }

// The fit's terms at (u, v): 1, u, v, then u², u v, v² for a quadratic.
std::array<double, kMostTerms> Terms(double u, double v) { return {1, u, v, u * u, u * v, v * v}; }

}  // namespace

std::optional<NeighbourPrediction> FitNeighbours(const Point3& at,
                                                 std::span<const Point3> neighbours,
                                                 FitShape shape) {
  const std::size_t terms = TermCount(shape);
  if (neighbours.size() < terms) return std::nullopt;
  // About the point, each axis scaled by the farthest neighbour along it, so that the
  // normal equations stay well conditioned whatever the spacing and the coordinates.
  double reachX = 0;
  double reachY = 0;
  for (const Point3& p : neighbours) {
    reachX = std::max(reachX, std::abs(p.x - at.x));
    reachY = std::max(reachY, std::abs(p.y - at.y));
  }
  if (!(reachX > 0) || !(reachY > 0) || !std::isfinite(reachX) || !std::isfinite(reachY)) {
    return std::nullopt;
  }

  // The normal equations A g = e0: g's products with each neighbour's terms are the
  // weights its height takes in the fit's value at the point (u = v = 0). So that value
  // is g's product with b, the sum of each neighbour's terms times its height, and the
  // sum of the squared weights is g's first entry. The weights sum to 1 (a constant
  // height is fitted exactly), so the heights are taken relative to one of them, which
  // keeps large heights from rounding away the fit.
  const double reference = neighbours.front().z;
  std::array<std::array<double, kMostTerms>, kMostTerms> a{};
  std::array<double, kMostTerms> b{};
  for (const Point3& p : neighbours) {
    const auto t = Terms((p.x - at.x) / reachX, (p.y - at.y) / reachY);
    const double z = p.z - reference;
    for (std::size_t i = 0; i < terms; ++i) {
      for (std::size_t j = i; j < terms; ++j) a[i][j] += t[i] * t[j];
      b[i] += t[i] * z;
    }
  }
  double largest = 0;
  for (std::size_t i = 0; i < terms; ++i) {
    for (std::size_t j = 0; j < i; ++j) a[i][j] = a[j][i];
    largest = std::max(largest, a[i][i]);
  }
  std::array<double, kMostTerms> g{};
  g[0] = 1;
  // Gaussian elimination with partial pivoting, then back substitution.
  for (std::size_t c = 0; c < terms; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < terms; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    if (!(std::abs(a[pivot][c]) > kSmallestPivot * largest)) return std::nullopt;
    std::swap(a[c], a[pivot]);
    std::swap(g[c], g[pivot]);
    for (std::size_t r = c + 1; r < terms; ++r) {
      const double factor = a[r][c] / a[c][c];
      for (std::size_t k = c; k < terms; ++k) a[r][k] -= factor * a[c][k];
      g[r] -= factor * g[c];
    }
  }
  for (std::size_t c = terms; c-- > 0;) {
    for (std::size_t k = c + 1; k < terms; ++k) g[c] -= a[c][k] * g[k];
    g[c] /= a[c][c];
  }

  double height = 0;
  for (std::size_t i = 0; i < terms; ++i) height += g[i] * b[i];
  const double gain = std::sqrt(g[0]);
  if (!(gain <= kMostNoiseGain) || !std::isfinite(height)) return std::nullopt;
  return NeighbourPrediction{reference + height, gain};
}

}  // namespace orvane
