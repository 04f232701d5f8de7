#include "surface/SuspectPoints.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <utility>

namespace orvane {
namespace {

// Rings of neighbours tried, nearest first, until three or more define a plane.
constexpr int kWidestRing = 3;

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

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
  // Finite and not (yet) found suspect: a point that may hold up its neighbours' planes.
  bool Usable(int column, int row) const { return usable_[Index(column, row)] != 0; }
  bool Suspect(std::size_t k) const { return suspect_[k] != 0; }

  // The point's distance from the plane of its nearest usable neighbours.
  std::optional<double> NeighbourDeparture(int column, int row) const {
    const Point3& p = grid_.at(column, row);
    if (!IsFinitePoint(p)) return std::nullopt;
    for (int ring = 1; ring <= kWidestRing; ++ring) {
      PlaneFit fit;
      for (int c = std::max(0, column - ring); c <= std::min(columns_ - 1, column + ring); ++c) {
        for (int r = std::max(0, row - ring); r <= std::min(rows_ - 1, row + ring); ++r) {
          if ((c != column || r != row) && Usable(c, r)) fit.Add(grid_.at(c, r));
        }
      }
      if (const std::optional<FittedPlane> plane = fit.Fit()) {
        const double departure = plane->Departure(p);
        if (std::isfinite(departure)) return departure;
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

  SuspectCheck Run(double smallestDeparture) {
    SuspectCheck check;
    check.smallestDeparture = smallestDeparture;
    for (int c = 0; c < columns_; ++c) {
      for (int r = 0; r < rows_; ++r) departure_[Index(c, r)] = NeighbourDeparture(c, r);
    }
    std::vector<double> distances;
    for (const std::optional<double>& d : departure_) {
      if (d) distances.push_back(std::abs(*d));
    }
    if (distances.empty()) return check;
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    check.typicalDeparture = *middle;
    const double limit =
        std::max(SuspectCheck::kTypicalDepartures * check.typicalDeparture, smallestDeparture);
    // The worst point first: once it is out, its neighbours' planes are made again
    // without it, and the next worst is judged on those. Entries of the queue that a
    // later computation made stale are passed over.
    using Entry = std::pair<double, std::size_t>;
    std::priority_queue<Entry> worst;
    for (std::size_t k = 0; k < Size(); ++k) {
      const std::optional<double>& departure = departure_[k];
      if (departure && std::abs(*departure) > limit) worst.emplace(std::abs(*departure), k);
    }
    while (!worst.empty() && worst.top().first > limit) {
      const auto [distance, k] = worst.top();
      worst.pop();
      if (Suspect(k) || !departure_[k] || std::abs(*departure_[k]) != distance) continue;
      const int column = static_cast<int>(k / static_cast<std::size_t>(rows_));
      const int row = static_cast<int>(k % static_cast<std::size_t>(rows_));
      suspect_[k] = 1;
      usable_[k] = 0;
      check.suspects.push_back({{column, row, grid_.at(column, row)}, *departure_[k]});
      for (const std::size_t changed : ComputeAround(column, row, kWidestRing)) {
        if (departure_[changed]) worst.emplace(std::abs(*departure_[changed]), changed);
      }
    }
    // Each suspect's departure as it stands once all of them are out of the planes: a
    // suspect found next to another, still unfound, was measured against it. One that
    // then lies within the limit was only spoilt by that other (a corner's plane through
    // a chip beside it): it is cleared, which may clear others, until none changes.
    for (bool cleared = true; cleared;) {
      cleared = false;
      for (SuspectPoint& suspect : check.suspects) {
        const auto departure = NeighbourDeparture(suspect.place.column, suspect.place.row);
        if (departure) suspect.departure = *departure;
        if (!departure || std::abs(*departure) > limit) continue;
        suspect_[Index(suspect.place.column, suspect.place.row)] = false;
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
  std::vector<std::optional<double>> departure_;
};

}  // namespace

SuspectCheck FindSuspectPoints(const ProbeGrid& grid, int columns, int rows,
                               double smallestDeparture) {
  if (columns <= 0 || rows <= 0) return {};
  return Checker(grid, columns, rows).Run(smallestDeparture);
}

}  // namespace orvane
