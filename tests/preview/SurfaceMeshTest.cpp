// The probed surface's mesh: its triangles are the planes the height lookup uses, its
// colours run over the whole colour map, and the marks carry the grid places.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "preview/HeightColours.h"
#include "preview/SurfaceMesh.h"
#include "preview/SurfacePreview.h"
#include "support/GridMesh.h"
#include "support/ProbedJob.h"
#include "support/SurfaceShape.h"
#include "surface/HeightMap.h"

namespace orvane {
namespace {

using testing::MakeProbedJob;
using testing::ProbedJob;

struct Vertex {
  double x, y, z;
};

Vertex VertexOf(const SurfaceMesh& mesh, std::uint32_t index) {
  const float* v = &mesh.vertices[3 * static_cast<std::size_t>(index)];
  return {v[0], v[1], v[2]};
}

Rgb ColourOf(const SurfaceMesh& mesh, std::size_t index) {
  const std::uint8_t* c = &mesh.colours[3 * index];
  return {c[0], c[1], c[2]};
}

// On uneven, jittered grids, a point inside each triangle gets from the triangle's plane
// the height the lookup gives it, for the surface of either split rule: the picture shows
// the surface the program follows.
TEST(SurfaceMeshTest, EachTriangleIsThePlaneTheLookupTakesThere) {
  // Small, odd and long grids too.
  const struct {
    unsigned seed;
    int nx, ny;
    double width, depth;
  } shapes[] = {{1u, 12, 8, 55, 40}, {2u, 12, 8, 55, 40}, {3u, 12, 8, 55, 40},
                {4u, 2, 2, 55, 40},  {5u, 3, 7, 12, 30},  {6u, 7, 2, 36, 5}};
  for (const SplitRule split : {SplitRule::kSurface, SplitRule::kFixed}) {
    for (const auto& [seed, nx, ny, width, depth] : shapes) {
      SCOPED_TRACE(::testing::Message()
                   << "split " << static_cast<int>(split) << ", seed " << seed);
      testing::SurfaceShape shape;
      shape.jitter = 0.05;  // small enough that a centroid stays in its own cell
      shape.seed = seed;
      shape.nx = nx;
      shape.ny = ny;
      shape.width = width;
      shape.depth = depth;
      ProbedJob job = MakeProbedJob(shape);
      job.splitRule = split;
      const HeightMap heights(job, job.surface);
      const SurfaceMesh mesh = BuildSurfaceMesh(heights, {}, 1.0);
      // Two triangles a cell; by the 45-degree line, one more, for the part of four sides.
      const std::size_t cells = static_cast<std::size_t>(shape.nx - 1) * (shape.ny - 1);
      ASSERT_EQ(mesh.triangles.size(), 3u * (split == SplitRule::kSurface ? 2 : 3) * cells);
      for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vertex a = VertexOf(mesh, mesh.triangles[t]);
        const Vertex b = VertexOf(mesh, mesh.triangles[t + 1]);
        const Vertex c = VertexOf(mesh, mesh.triangles[t + 2]);
        // The centroid lies inside its triangle, away from the line that divides the
        // lookup's choice.
        const double x = (a.x + b.x + c.x) / 3;
        const double y = (a.y + b.y + c.y) / 3;
        const double z = (a.z + b.z + c.z) / 3;  // the plane's height at its centroid
        EXPECT_NEAR(z, heights.InterpolateHeight(x, y), 1e-5) << "triangle " << t / 3;
        // Counter-clockwise seen from above: the face the shading lights is the upper one.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "triangle " << t / 3;
      }
    }
  }
}

// The surface split's corners stand at the grid points, the marks where the probe
// measured; the fixed split's picture shows its surface's step along the 45-degree line,
// two vertices at one X, Y (their heights are the planes', as the triangles' are above).
TEST(SurfaceMeshTest, CornersAndStepsAsEachSplitHasThem) {
  testing::SurfaceShape shape;  // cells 5 x 5.714: the 45-degree line ends on the right side
  shape.jitter = 0.05;
  ProbedJob job = MakeProbedJob(shape);
  job.splitRule = SplitRule::kSurface;
  const HeightMap diagonal(job, job.surface);
  const SurfaceMesh mesh = BuildSurfaceMesh(diagonal, {}, 1.0);
  ASSERT_EQ(mesh.marks.size(), static_cast<std::size_t>(shape.nx * shape.ny));
  ASSERT_EQ(mesh.vertices.size(), 3 * mesh.marks.size());
  for (std::size_t k = 0; k < mesh.marks.size(); ++k) {
    const ProbeMark& mark = mesh.marks[k];
    EXPECT_NEAR(VertexOf(mesh, static_cast<std::uint32_t>(k)).x, 5.0 * mark.column, 1e-5);
    EXPECT_NEAR(VertexOf(mesh, static_cast<std::uint32_t>(k)).y, 40.0 / 7 * mark.row, 1e-5);
    EXPECT_EQ(mark.point.x, job.surface.grid.at(mark.column, mark.row).x);
  }

  job.splitRule = SplitRule::kFixed;
  const HeightMap fortyFive(job, job.surface);
  const SurfaceMesh stepped = BuildSurfaceMesh(fortyFive, {}, 1.0);
  const std::size_t cells = static_cast<std::size_t>(shape.nx - 1) * (shape.ny - 1);
  ASSERT_EQ(stepped.vertices.size(), 3 * (stepped.marks.size() + 2 * cells));
  double largestStep = 0;
  for (std::size_t k = stepped.marks.size(); k < stepped.marks.size() + 2 * cells; k += 2) {
    const Vertex below = VertexOf(stepped, static_cast<std::uint32_t>(k));
    const Vertex above = VertexOf(stepped, static_cast<std::uint32_t>(k + 1));
    EXPECT_EQ(below.x, above.x);
    EXPECT_EQ(below.y, above.y);
    largestStep = std::max(largestStep, std::abs(above.z - below.z));
  }
  EXPECT_GT(largestStep, 0.01);
}

TEST(SurfaceMeshTest, ColoursSpanTheMapAndHeightsAreStretched) {
  ProbeGrid grid;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) grid.at(c, r) = {10.0 * c, 10.0 * r, 0.1 * c - 0.05 * r};
  }
  const std::vector<SuspectPoint> suspects = {{{1, 1, grid.at(1, 1)}, 0.3}};
  const SurfaceMesh mesh = testing::MeshOfGrid(grid, 3, 2, suspects, 100.0);
  EXPECT_DOUBLE_EQ(mesh.range.lowest, -0.05);
  EXPECT_DOUBLE_EQ(mesh.range.highest, 0.2);
  ASSERT_EQ(mesh.marks.size(), 6u);
  // Vertices in the marks' order: column by column, rows rising.
  EXPECT_EQ(ColourOf(mesh, 1), HeightColour(0.0));  // column 0, row 1: lowest
  EXPECT_EQ(ColourOf(mesh, 4), HeightColour(1.0));  // column 2, row 0: highest
  EXPECT_NEAR(VertexOf(mesh, 4).z, 20.0, 1e-4);
  EXPECT_DOUBLE_EQ(mesh.marks[4].point.z, 0.2);  // the tooltip's height is the probed one
  for (const ProbeMark& mark : mesh.marks) {
    EXPECT_EQ(mark.suspect, mark.column == 1 && mark.row == 1) << mark.column << "," << mark.row;
  }
  // A plane rising 0.01 x 100 per unit along X and falling 0.005 x 100 along Y: the
  // normal (-1, 0.5, 1) / 1.5 leans against the stretched slope, the same everywhere.
  for (std::size_t v = 0; v < mesh.marks.size(); ++v) {
    SCOPED_TRACE(v);
    const float* n = &mesh.normals[3 * v];
    EXPECT_NEAR(n[0], -1.0 / 1.5, 1e-6);
    EXPECT_NEAR(n[1], 0.5 / 1.5, 1e-6);
    EXPECT_NEAR(n[2], 1.0 / 1.5, 1e-6);
  }
}

TEST(SurfaceMeshTest, APointThatIsNoNumberLeavesOutTheTrianglesAroundIt) {
  ProbeGrid grid;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) grid.at(c, r) = {1.0 * c, 1.0 * r, 0.0};
  }
  grid.at(1, 1).z = std::numeric_limits<double>::quiet_NaN();
  const SurfaceMesh mesh = testing::MeshOfGrid(grid, 3, 3, {}, 1.0);
  EXPECT_EQ(mesh.marks.size(), 8u);
  // The middle point is on both triangles of the cells whose diagonal it ends, on one of
  // each other cell's: the triangle along the row of the cell right of column 0's lower
  // cell and the one up the column of the cell above it stay.
  EXPECT_EQ(mesh.triangles.size(), 3u * 2);
  grid.at(1, 1).z = 0.0;
  grid.at(2, 2).z = std::numeric_limits<double>::infinity();
  // The far corner is in the upper right cell's two triangles only.
  EXPECT_EQ(testing::MeshOfGrid(grid, 3, 3, {}, 1.0).triangles.size(), 3u * 6);
}

TEST(SurfaceMeshTest, ThePreviewKeepsItsOwnCopyOfTheGrid) {
  ProbedJob job = MakeProbedJob({});
  const SurfacePreview preview(job, testing::SharedSurface(job), {}, "mm");
  const double before = preview.heights().InterpolateHeight(20, 20);
  for (int c = 0; c < job.xPoints; ++c) {
    for (int r = 0; r < job.yPoints; ++r) job.surface.grid.at(c, r).z += 1.0;
  }
  EXPECT_EQ(preview.heights().InterpolateHeight(20, 20), before);
  EXPECT_DOUBLE_EQ(preview.AreaSize(), 55.0);
}

TEST(SurfaceMeshTest, ThePreviewShowsTheSurfaceOfTheJobsSplit) {
  for (const auto& [split, triangles] :
       {std::pair{SplitRule::kSurface, SurfaceTriangles::kCellDiagonal},
        std::pair{SplitRule::kFixed, SurfaceTriangles::kFortyFiveDegrees}}) {
    ProbedJob job = MakeProbedJob({});
    job.splitRule = split;
    const SurfacePreview preview(job, testing::SharedSurface(job), {}, "mm");
    EXPECT_EQ(preview.heights().triangles(), triangles);
    const HeightMap heights(job, job.surface);
    EXPECT_EQ(preview.Mesh(1.0).triangles, BuildSurfaceMesh(heights, {}, 1.0).triangles);
  }
}

}  // namespace
}  // namespace orvane
