// The search the height lookup makes in each of its tables of minima: the last entry
// that a value reaches (value >= entry). The entries never fall and a NaN ("none") only
// ends a table, so the entries a value reaches are a leading run, and a larger value
// reaches at least as many. A binary search over a whole table of 200 entries costs more
// than the rest of the lookup; the answers at evenly spaced marks, worked out once,
// narrow it to the few entries between the two marks around the value.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane {

class LastReachedSearch {
 public:
  LastReachedSearch() = default;
  explicit LastReachedSearch(std::vector<double> entries);

  // The largest index i with value >= entries[i], or -1 when there is none: the answer of
  // a binary search over the whole table, for every value, NaN included.
  int Find(double value) const;
  // The same answer, found at once when it is `hint` (an earlier answer, for a value
  // close to this one) or a neighbour of it: a few comparisons instead of a search.
  [[gnu::always_inline]] int Find(double value, int hint) const {
    if (IsAnswer(value, hint)) return hint;
    if (IsAnswer(value, hint + 1)) return hint + 1;
    if (IsAnswer(value, hint - 1)) return hint - 1;
    return Find(value);
  }

  const std::vector<double>& entries() const { return entries_; }

 private:
  // Whether `index` is the answer for `value`: the value reaches that entry and not the
  // next. Any index may be asked.
  bool IsAnswer(double value, int index) const {
    const auto size = static_cast<int>(entries_.size());
    return index >= -1 && index < size &&
           (index < 0 || value >= entries_[static_cast<std::size_t>(index)]) &&
           (index + 1 == size || !(value >= entries_[static_cast<std::size_t>(index) + 1]));
  }
  // Mark m stands at this value, computed the same way whenever it is needed.
  double MarkValue(std::size_t m) const {
    return firstMark_ + markSpacing_ * static_cast<double>(m);
  }
  // The number of entries that `value` reaches, searched among entries low .. high - 1.
  std::size_t CountReached(double value, std::size_t low, std::size_t high) const;

  std::vector<double> entries_;
  double firstMark_ = 0.0;
  double markSpacing_ = 0.0;
  double marksPerUnit_ = 0.0;
  // Per mark: how many entries its value reaches. Empty when the table spans no range.
  std::vector<std::size_t> reachedAtMark_;
};

}  // namespace orvane
