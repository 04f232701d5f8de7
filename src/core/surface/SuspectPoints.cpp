#include "surface/SuspectPoints.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <utility>

#include "surface/NeighbourFit.h"

namespace orvane {
namespace {

// Rings of neighbours tried, nearest first, until one fixes a fit.
constexpr int kWidestRing = 3;
// A quadratic from fewer neighbours than this is not trusted: the eight around a point
// inside the grid are the fewest that give it, with two to spare.
constexpr std::size_t kQuadraticNeighbours = 8;
// More points off by the smallest departure than this share of the grid (and than
// kFewestCountedAsRoughness) are the bed's own roughness, not chips.
constexpr std::size_t kRoughnessShare = 10;
constexpr std::size_t kFewestCountedAsRoughness = 4;

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A point's departure from its neighbours' fit.
struct Departure {
  double by = 0.0;       // above the fit (below: negative)
  double weighed = 0.0;  // |by| against the noise it carries: |by| / sqrt(1 + gain²)
};

class Checker {
 public:
  Checker(const ProbeGrid& grid, int columns, int rows)
      : grid_(grid),
        columns_(columns),
        rows_(rows),
        suspect_(Size(), 0),
        usable_(Size(), 0),
        departure_(Size(), std::nullopt) {
    for (int c = 0; c < columns_; ++c) {
      for (int r = 0; r < rows_; ++r) usable_[Index(c, r)] = IsFinitePoint(grid_.at(c, r)) ? 1 : 0;
    }
  }

  std::size_t Size() const { return static_cast<std::size_t>(columns_) * rows_; }
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(column) * rows_ + row;
  }
  // Finite and not (yet) found suspect: a point that may hold up its neighbours' fits.
  bool Usable(int column, int row) const { return usable_[Index(column, row)] != 0; }
  bool Suspect(std::size_t k) const { return suspect_[k] != 0; }

  // The usable points within `ring` grid steps of (column, row), without it.
  const std::vector<Point3>& Neighbours(int column, int row, int ring) {
    neighbours_.clear();
    for (int c = std::max(0, column - ring); c <= std::min(columns_ - 1, column + ring); ++c) {
      for (int r = std::max(0, row - ring); r <= std::min(rows_ - 1, row + ring); ++r) {
        if ((c != column || r != row) && Usable(c, r)) neighbours_.push_back(grid_.at(c, r));
      }
    }
    return neighbours_;
  }

  // The point's departure from the quadratic of the nearest ring that fixes one, else
  // from the plane of the nearest ring that fixes one.
  std::optional<Departure> NeighbourDeparture(int column, int row) {
    const Point3& p = grid_.at(column, row);
    if (!IsFinitePoint(p)) return std::nullopt;
    for (const FitShape shape : {FitShape::kQuadratic, FitShape::kPlane}) {
      for (int ring = 1; ring <= kWidestRing; ++ring) {
        const std::vector<Point3>& around = Neighbours(column, row, ring);
        if (shape == FitShape::kQuadratic && around.size() < kQuadraticNeighbours) continue;
        if (const std::optional<NeighbourPrediction> fit = FitNeighbours(p, around, shape)) {
          const double by = p.z - fit->height;
          if (!std::isfinite(by)) continue;
          return Departure{by, std::abs(by) / std::sqrt(1 + fit->noiseGain * fit->noiseGain)};
        }
      }
    }
    return std::nullopt;
  }

  // Makes the departures within `reach` of a point again; returns the points made.
  std::vector<std::size_t> ComputeAround(int column, int row, int reach) {
    std::vector<std::size_t> changed;
    for (int c = std::max(0, column - reach); c <= std::min(columns_ - 1, column + reach); ++c) {
      for (int r = std::max(0, row - reach); r <= std::min(rows_ - 1, row + reach); ++r) {
        const std::size_t k = Index(c, r);
        if (Suspect(k)) continue;
        departure_[k] = NeighbourDeparture(c, r);
        changed.push_back(k);
      }
    }
    return changed;
  }

  // Finds suspects the worst first among the points off by more than `smallest` and,
  // weighed, by more than `weighed`: once a point is out, its neighbours' fits are made
  // again without it, and the next worst is judged on those. Entries of the queue that a
  // later computation made stale are passed over. Stops, false, once `most` are found.
  bool FlagWorstFirst(double smallest, double weighed, std::size_t most, SuspectCheck& check) {
    const auto exceeds = [&](const Departure& d) {
      return std::abs(d.by) > smallest && d.weighed > weighed;
    };
    using Entry = std::pair<double, std::size_t>;
    std::priority_queue<Entry> worst;
    for (std::size_t k = 0; k < Size(); ++k) {
      const std::optional<Departure>& departure = departure_[k];
      if (departure && exceeds(*departure)) worst.emplace(departure->weighed, k);
    }
    while (!worst.empty()) {
      const auto [value, k] = worst.top();
      worst.pop();
      const std::optional<Departure>& departure = departure_[k];
      if (Suspect(k) || !departure || departure->weighed != value || !exceeds(*departure)) {
        continue;
      }
      if (check.suspects.size() >= most) return false;
      const int column = static_cast<int>(k / static_cast<std::size_t>(rows_));
      const int row = static_cast<int>(k % static_cast<std::size_t>(rows_));
      suspect_[k] = 1;
      usable_[k] = 0;
      check.suspects.push_back({{column, row, grid_.at(column, row)}, departure->by});
      for (const std::size_t changed : ComputeAround(column, row, kWidestRing)) {
        const std::optional<Departure>& again = departure_[changed];
        if (again && exceeds(*again)) worst.emplace(again->weighed, changed);
      }
    }
    return true;
  }

  // The median weighed departure of the points not found suspect.
  double MedianWeighed() const {
    std::vector<double> weighed;
    for (std::size_t k = 0; k < Size(); ++k) {
      if (!Suspect(k) && departure_[k]) weighed.push_back(departure_[k]->weighed);
    }
    if (weighed.empty()) return 0.0;
    const auto middle = weighed.begin() + static_cast<std::ptrdiff_t>(weighed.size() / 2);
    std::nth_element(weighed.begin(), middle, weighed.end());
    return *middle;
  }

  SuspectCheck Run(double smallestDeparture) {
    SuspectCheck check;
    check.smallestDeparture = smallestDeparture;
    for (int c = 0; c < columns_; ++c) {
      for (int r = 0; r < rows_; ++r) departure_[Index(c, r)] = NeighbourDeparture(c, r);
    }
    // A chip spoils its neighbours' fits too, and on a small grid that is most of the
    // points: the typical departure is that of the points left once those off by more
    // than the smallest departure are out of every fit. So many of those that they are
    // the bed's own roughness, not chips, leave it to every point as first measured.
    const std::size_t most = std::max(kFewestCountedAsRoughness, Size() / kRoughnessShare);
    const bool fewOff = FlagWorstFirst(smallestDeparture, 0.0, most, check);
    if (!fewOff) {
      check.suspects.clear();
      for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < rows_; ++r) {
          const std::size_t k = Index(c, r);
          suspect_[k] = 0;
          usable_[k] = IsFinitePoint(grid_.at(c, r)) ? 1 : 0;
        }
      }
      for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < rows_; ++r) departure_[Index(c, r)] = NeighbourDeparture(c, r);
      }
    }
    check.typicalDeparture = MedianWeighed();
    const double weighedLimit = SuspectCheck::kTypicalDepartures * check.typicalDeparture;
    if (!fewOff) FlagWorstFirst(smallestDeparture, weighedLimit, Size(), check);
    const auto exceeds = [&](const Departure& d) {
      return std::abs(d.by) > smallestDeparture && d.weighed > weighedLimit;
    };
    // Each suspect's departure as it stands once all of them are out of the fits: a
    // suspect found next to another, still unfound, was measured against it, and one
    // found by the smallest departure alone may stand off no more than points typically
    // do. One that then no longer exceeds the limits is cleared and holds up its
    // neighbours' fits again, which may clear others, until none changes.
    for (bool cleared = true; cleared;) {
      cleared = false;
      for (SuspectPoint& suspect : check.suspects) {
        const auto departure = NeighbourDeparture(suspect.place.column, suspect.place.row);
        if (departure) suspect.departure = departure->by;
        if (!departure || exceeds(*departure)) continue;
        const std::size_t k = Index(suspect.place.column, suspect.place.row);
        suspect_[k] = 0;
        usable_[k] = 1;
        cleared = true;
      }
      std::erase_if(check.suspects, [this](const SuspectPoint& suspect) {
        return !suspect_[Index(suspect.place.column, suspect.place.row)];
      });
    }
    std::sort(check.suspects.begin(), check.suspects.end(),
              [](const SuspectPoint& a, const SuspectPoint& b) {
                return a.place.column != b.place.column ? a.place.column < b.place.column
                                                        : a.place.row < b.place.row;
              });
    return check;
  }

 private:
  const ProbeGrid& grid_;
  int columns_;
  int rows_;
  std::vector<char> suspect_;
  std::vector<char> usable_;
  std::vector<std::optional<Departure>> departure_;
  std::vector<Point3> neighbours_;  // scratch for the fits
};

}  // namespace

SuspectCheck FindSuspectPoints(const ProbeGrid& grid, int columns, int rows,
                               double smallestDeparture) {
  columns = std::min(columns, ProbeGrid::kMaxPoints);
  rows = std::min(rows, ProbeGrid::kMaxPoints);
  if (columns <= 0 || rows <= 0) return {};
  return Checker(grid, columns, rows).Run(smallestDeparture);
}

}  // namespace orvane
