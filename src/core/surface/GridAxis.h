// One axis of the probe grid as the probing program lays it out: where its lines are, and
// which cell between them a coordinate falls in. The surface split's surface has its
// corners on these lines.
#pragma once

namespace orvane {

// Line k at start + k x |end - start| / (points - 1), computed as the probing walk
// (probing/ProbeWalk.h) computes it. The cells lie between lines 0 .. cells.
class GridAxis {
 public:
  GridAxis() = default;
  GridAxis(double start, double end, int points);

  int cells() const { return cells_; }  // 0 when the axis has no spacing to cut it by
  double Line(int k) const { return start_ + static_cast<double>(k) * spacing_; }
  // The cell of a coordinate already clamped into the area: the last of lines
  // 0 .. cells - 1 that it is not below, 0 when it is below them all.
  [[gnu::always_inline]] int CellOf(double c) const {
    if (cells_ <= 1) return 0;
    const double lines = (c - start_) / spacing_;
    int k = lines >= 0
                ? (lines < static_cast<double>(cells_) ? static_cast<int>(lines) : cells_ - 1)
                : 0;
    // The quotient may round across a line: the lines themselves decide.
    while (k > 0 && c < Line(k)) --k;
    while (k + 1 < cells_ && c >= Line(k + 1)) ++k;
    return k;
  }
  // Where `c` lies across cell k: 0 on its low line, 1 on its high one (beyond them
  // outside); 0 on an axis without cells.
  [[gnu::always_inline]] double Fraction(int k, double c) const {
    if (cells_ == 0) return 0.0;
    const double low = Line(k);
    const double width = Line(k + 1) - low;
    return width > 0 ? (c - low) / width : 0.0;
  }
  // The line after k, where there is one.
  int Next(int k) const { return cells_ == 0 ? k : k + 1; }

 private:
  double start_ = 0.0;
  double spacing_ = 0.0;
  int cells_ = 0;
};

}  // namespace orvane
