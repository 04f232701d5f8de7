// The height map picture: a well-formed SVG with one coloured piece per piece of the
// surface (two triangles a grid cell), the legend's heights, and the suspect points ringed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "job/JobSettings.h"
#include "preview/HeightColours.h"
#include "preview/HeightMapSvg.h"
#include "support/GridMesh.h"
#include "support/XmlShape.h"

namespace orvane {
namespace {

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

using testing::IsWellFormed;

TEST(HeightMapSvgTest, OnePiecePerTriangleTheLegendAndTheSuspects) {
  ProbeGrid grid;
  constexpr int kColumns = 6;
  constexpr int kRows = 4;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) grid.at(c, r) = {2.0 * c, 3.0 * r, 0.01 * c - 0.02 * r};
  }
  const std::vector<SuspectPoint> suspects = {{{2, 1, grid.at(2, 1)}, 0.4}};
  const SurfaceMesh mesh = testing::MeshOfGrid(grid, kColumns, kRows, suspects, 1.0);
  HeightMapPicture picture;
  picture.mesh = &mesh;
  picture.suspects = suspects;
  picture.outline = PlanOutline{1, 1, 9, 8};
  picture.unitName = "mm";
  const std::string svg = HeightMapSvg(picture);

  EXPECT_TRUE(IsWellFormed(svg)) << svg;
  EXPECT_EQ(Count(svg, "<polygon "), 2 * (kColumns - 1) * (kRows - 1));
  EXPECT_EQ(Count(svg, "<circle "), kColumns * kRows + 1);
  EXPECT_NE(svg.find(">0.0500 mm</text>"), std::string::npos);   // highest: (5, 0)
  EXPECT_NE(svg.find(">-0.0600 mm</text>"), std::string::npos);  // lowest: (0, 3)
  EXPECT_NE(svg.find("id=\"outline\""), std::string::npos);
  // The triangles next to the highest and the lowest point take colours from the map's
  // two ends: the one with the highest corners, along the row from (4, 0), is nearer
  // yellow than any other.
  const std::string top =
      HexColour(HeightColour(HeightFraction((0.04 + 0.05 + 0.03) / 3, -0.06, 0.05)));
  EXPECT_EQ(Count(svg, "fill=\"" + top + "\""), 1);
}

TEST(HeightMapSvgTest, PiecesWithAMissingCornerAreLeftOut) {
  ProbeGrid grid;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) grid.at(c, r) = {1.0 * c, 1.0 * r, 0.0};
  }
  grid.at(1, 1).z = std::nan("");
  const SurfaceMesh mesh = testing::MeshOfGrid(grid, 3, 3, {}, 1.0);
  HeightMapPicture picture;
  picture.mesh = &mesh;
  picture.unitName = "in";
  const std::string svg = HeightMapSvg(picture);
  EXPECT_TRUE(IsWellFormed(svg));
  // The two triangles that do not have the middle point as a corner.
  EXPECT_EQ(Count(svg, "<polygon "), 2);
  EXPECT_EQ(Count(svg, "<circle "), 8);
}

TEST(HeightColoursTest, EndsAndMiddleOfTheMap) {
  EXPECT_EQ(HexColour(HeightColour(0.0)), "#440154");
  EXPECT_EQ(HexColour(HeightColour(1.0)), "#fde725");
  EXPECT_EQ(HexColour(HeightColour(0.5)), "#21908d");
  EXPECT_EQ(HeightColour(-3.0), HeightColour(0.0));
  EXPECT_EQ(HeightColour(7.0), HeightColour(1.0));
  EXPECT_EQ(HexColour(HeightColour(std::nan(""))), "#808080");
  EXPECT_DOUBLE_EQ(HeightFraction(2.0, 2.0, 2.0), 0.5);
  // Lightness rises along the map: each stop's green channel above the one before.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_GT(HeightColour(k / 8.0).green, HeightColour((k - 1) / 8.0).green);
  }
}

}  // namespace
}  // namespace orvane
