#include "preview/PathThinning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace orvane {
namespace {

struct PathPoint {
  float x = 0, y = 0, z = 0;
  std::array<std::uint8_t, 3> colour{};
};

bool SamePlace(const SegmentRecord& before, const SegmentRecord& next) {
  return before.x2 == next.x1 && before.y2 == next.y1 && before.z2 == next.z1;
}

// How far `p` lies outside the tolerance of the piece from `a` to `b`: at most 1 within.
double Excess(const PathPoint& a, const PathPoint& b, const PathPoint& p, double perDistance,
              double perColour) {
  const double abx = static_cast<double>(b.x) - static_cast<double>(a.x);
  const double aby = static_cast<double>(b.y) - static_cast<double>(a.y);
  const double abz = static_cast<double>(b.z) - static_cast<double>(a.z);
  const double apx = static_cast<double>(p.x) - static_cast<double>(a.x);
  const double apy = static_cast<double>(p.y) - static_cast<double>(a.y);
  const double apz = static_cast<double>(p.z) - static_cast<double>(a.z);
  const double length2 = abx * abx + aby * aby + abz * abz;
  // The nearest point of the piece, not of its line: a move that runs on past the end
  // and back lies on the line but is not drawn by the piece.
  double t = length2 > 0 ? (apx * abx + apy * aby + apz * abz) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = apx - t * abx;
  const double dy = apy - t * aby;
  const double dz = apz - t * abz;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  double colour = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double drawn = a.colour[k] + t * (static_cast<double>(b.colour[k]) - a.colour[k]);
    colour = std::max(colour, std::fabs(p.colour[k] - drawn));
  }
  const double excess = std::max(distance * perDistance, colour * perColour);
  // A point no distance can be worked out for (an infinite coordinate) always stays.
  if (!(excess <= std::numeric_limits<double>::max())) {
    return std::numeric_limits<double>::infinity();
  }
  return excess;
}

// 1 / tolerance, where a tolerance of 0 lets nothing but an exact fit through.
double PerUnit(double tolerance) {
  return tolerance > 0 ? 1.0 / tolerance : std::numeric_limits<double>::max();
}

class Thinner {
 public:
  Thinner(const ThinningTolerance& tolerance, bool coloured, PathOnSurface& out)
      : perDistance_(PerUnit(tolerance.distance)),
        perColour_(coloured ? PerUnit(tolerance.colour) : 0.0),
        coloured_(coloured),
        out_(out) {}

  // The points of one run of connected pieces, at most kMaxJoinedPieces + 1.
  void Run(const std::vector<PathPoint>& points) {
    keep_.assign(points.size(), false);
    keep_.front() = keep_.back() = true;
    // Splits at the point farthest outside, until every piece holds its points.
    stack_.clear();
    stack_.emplace_back(0, points.size() - 1);
    while (!stack_.empty()) {
      const auto [first, last] = stack_.back();
      stack_.pop_back();
      double worst = 1.0;
      std::size_t split = 0;
      for (std::size_t k = first + 1; k < last; ++k) {
        const double excess =
            Excess(points[first], points[last], points[k], perDistance_, perColour_);
        if (excess > worst) {
          worst = excess;
          split = k;
        }
      }
      if (split == 0) continue;
      keep_[split] = true;
      stack_.emplace_back(first, split);
      stack_.emplace_back(split, last);
    }
    std::size_t from = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
      if (!keep_[k]) continue;
      Emit(points[from], points[k]);
      from = k;
    }
  }

 private:
  void Emit(const PathPoint& a, const PathPoint& b) {
    out_.records.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
    if (!coloured_) return;
    out_.colours.insert(out_.colours.end(), a.colour.begin(), a.colour.end());
    out_.colours.insert(out_.colours.end(), b.colour.begin(), b.colour.end());
  }

  double perDistance_;
  double perColour_;
  bool coloured_;
  PathOnSurface& out_;
  std::vector<bool> keep_;
  std::vector<std::pair<std::size_t, std::size_t>> stack_;
};

}  // namespace

void ThinPath(std::span<const SegmentRecord> records, std::span<const std::uint8_t> colours,
              const ThinningTolerance& tolerance, PathOnSurface& out) {
  out.records.clear();
  out.colours.clear();
  const bool coloured = !colours.empty() && colours.size() == records.size() * 6;
  Thinner thinner(tolerance, coloured, out);
  auto pointOf = [&](std::size_t record, bool second) {
    const SegmentRecord& r = records[record];
    PathPoint p = second ? PathPoint{r.x2, r.y2, r.z2} : PathPoint{r.x1, r.y1, r.z1};
    if (coloured) {
      const std::size_t at = record * 6 + (second ? 3 : 0);
      p.colour = {colours[at], colours[at + 1], colours[at + 2]};
    }
    return p;
  };
  auto continues = [&](std::size_t record) {
    if (!SamePlace(records[record - 1], records[record])) return false;
    if (!coloured) return true;
    const std::size_t end = (record - 1) * 6 + 3;
    const std::size_t start = record * 6;
    return std::equal(&colours[end], &colours[end] + 3, &colours[start]);
  };

  std::vector<PathPoint> run;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (run.empty() || !continues(i) || run.size() > kMaxJoinedPieces) {
      if (!run.empty()) thinner.Run(run);
      run.clear();
      // A run cut for its length goes on from where it stopped.
      run.push_back(pointOf(i, false));
    }
    run.push_back(pointOf(i, true));
  }
  if (!run.empty()) thinner.Run(run);
}

}  // namespace orvane
