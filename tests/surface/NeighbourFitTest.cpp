// The fit of a point's neighbours: exact for the shape it fits, with the noise gain its
// layout gives, and refused where the neighbours do not fix it.
#include "surface/NeighbourFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// Neighbours at (column, row) of a grid with cells 5 by 3 from (100, 200); the fit is made
// at (atColumn, atRow). The gains are those of the least-squares weights on unit cells,
// worked out apart (the cells' sides do not change them).
struct Layout {
  const char* name;
  std::vector<std::pair<int, int>> places;
  int atColumn, atRow;
  FitShape shape;
  std::optional<double> gain;  // nullopt: no fit
};

std::vector<std::pair<int, int>> Block(int firstColumn, int lastColumn, int firstRow, int lastRow,
                                       int column, int row) {
  std::vector<std::pair<int, int>> places;
  for (int c = firstColumn; c <= lastColumn; ++c) {
    for (int r = firstRow; r <= lastRow; ++r) {
      if (c != column || r != row) places.emplace_back(c, r);
    }
  }
  return places;
}

TEST(NeighbourFitTest, ExactForItsShapeWithTheGainOfItsLayout) {
  const auto quadratic = [](double x, double y) {
    return 2 + 0.01 * x - 0.03 * y + 0.002 * x * x - 0.004 * x * y + 0.001 * y * y;
  };
  const Layout layouts[] = {
      // The weights inside: 1/2 on the four beside, -1/4 on the four across a corner.
      {"the eight around", Block(0, 2, 0, 2, 1, 1), 1, 1, FitShape::kQuadratic, std::sqrt(1.25)},
      {"two rings from a corner", Block(0, 2, 0, 2, 0, 0), 0, 0, FitShape::kQuadratic, 2.035401},
      {"two rings from an edge", Block(0, 4, 0, 2, 2, 0), 2, 0, FitShape::kQuadratic, 0.647239},
      {"one ring from a corner: too few", Block(0, 1, 0, 1, 0, 0), 0, 0, FitShape::kQuadratic,
       std::nullopt},
      {"two columns: the quadratic is not fixed across them", Block(0, 1, 0, 4, 0, 2), 0, 2,
       FitShape::kQuadratic, std::nullopt},
      {"one column: no plane either", Block(0, 0, 0, 4, 0, 2), 0, 2, FitShape::kPlane,
       std::nullopt},
      {"a plane from one ring at a corner", Block(0, 1, 0, 1, 0, 0), 0, 0, FitShape::kPlane,
       std::sqrt(3.0)},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const auto place = [](int c, int r) { return Point3{100 + 5.0 * c, 200 + 3.0 * r, 0.0}; };
    const std::function<double(double, double)> height =
        layout.shape == FitShape::kQuadratic
            ? quadratic
            : std::function<double(double, double)>(
                  [](double x, double y) { return 1 - 0.02 * x + 0.01 * y; });
    std::vector<Point3> neighbours;
    for (const auto& [c, r] : layout.places) {
      Point3 p = place(c, r);
      p.z = height(p.x, p.y);
      neighbours.push_back(p);
    }
    Point3 at = place(layout.atColumn, layout.atRow);
    at.z = height(at.x, at.y) + 0.7;  // the point's own height takes no part
    const std::optional<NeighbourPrediction> fit = FitNeighbours(at, neighbours, layout.shape);
    ASSERT_EQ(fit.has_value(), layout.gain.has_value());
    if (!fit) continue;
    EXPECT_NEAR(fit->height, height(at.x, at.y), 1e-9);
    EXPECT_NEAR(fit->noiseGain, *layout.gain, 1e-6);
  }
}

}  // namespace
}  // namespace orvane
