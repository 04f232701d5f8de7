#include "surface/LastReachedSearch.h"

#include <algorithm>
#include <cmath>

namespace orvane {

LastReachedSearch::LastReachedSearch(std::vector<double> entries) : entries_(std::move(entries)) {
  // The marks run from the first finite entry to the last, about one per entry.
  const auto finite = [](double entry) { return std::isfinite(entry); };
  const auto first = std::find_if(entries_.begin(), entries_.end(), finite);
  const auto last = std::find_if(entries_.rbegin(), entries_.rend(), finite);
  if (first == entries_.end() || !(*last > *first)) return;
  const std::size_t marks = entries_.size() + 1;
  firstMark_ = *first;
  markSpacing_ = (*last - *first) / static_cast<double>(marks - 1);
  marksPerUnit_ = 1.0 / markSpacing_;
  if (!std::isfinite(markSpacing_) || !std::isfinite(marksPerUnit_) || markSpacing_ <= 0.0) return;
  reachedAtMark_.resize(marks);
  for (std::size_t m = 0; m < marks; ++m) {
    reachedAtMark_[m] = CountReached(MarkValue(m), 0, entries_.size());
  }
}

std::size_t LastReachedSearch::CountReached(double value, std::size_t low, std::size_t high) const {
  const auto end = std::partition_point(entries_.begin() + static_cast<std::ptrdiff_t>(low),
                                        entries_.begin() + static_cast<std::ptrdiff_t>(high),
                                        [value](double entry) { return value >= entry; });
  return static_cast<std::size_t>(end - entries_.begin());
}

int LastReachedSearch::Find(double value) const {
  std::size_t low = 0;
  std::size_t high = entries_.size();
  // A value between two marks reaches at least what the lower one reaches and at most
  // what the upper one reaches; NaN passes no comparison and searches the whole table.
  if (!reachedAtMark_.empty()) {
    const std::size_t lastMark = reachedAtMark_.size() - 1;
    if (value < MarkValue(0)) {
      high = reachedAtMark_.front();
    } else if (value >= MarkValue(lastMark)) {
      low = reachedAtMark_.back();
    } else if (value >= MarkValue(0)) {
      auto m =
          std::min(static_cast<std::size_t>((value - firstMark_) * marksPerUnit_), lastMark - 1);
      // The product rounds: step to the marks that hold the value between them.
      while (m > 0 && value < MarkValue(m)) --m;
      while (m + 1 < lastMark && value >= MarkValue(m + 1)) ++m;
      low = reachedAtMark_[m];
      high = reachedAtMark_[m + 1];
    }
  }
  return static_cast<int>(CountReached(value, low, high)) - 1;
}

}  // namespace orvane
