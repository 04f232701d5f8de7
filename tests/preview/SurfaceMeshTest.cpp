// The probed surface's mesh: its triangles are the planes the height lookup uses, its
// colours run over the whole colour map, and the marks carry the grid places.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "preview/HeightColours.h"
#include "preview/SurfaceMesh.h"
#include "preview/SurfacePreview.h"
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
// the height the lookup gives it: the picture shows the surface the program follows.
TEST(SurfaceMeshTest, EachTriangleIsThePlaneTheLookupTakesThere) {
  // Cells near square: the lookup divides a cell at 45 degrees, its triangles at the
  // diagonal, and a cell much longer than wide puts a centroid between the two.
  const struct {
    unsigned seed;
    int nx, ny;
    double width, depth;
  } shapes[] = {{1u, 12, 8, 55, 40}, {2u, 12, 8, 55, 40}, {3u, 12, 8, 55, 40},
                {4u, 2, 2, 55, 40},  {5u, 3, 7, 12, 30},  {6u, 7, 2, 36, 5}};
  for (const auto& [seed, nx, ny, width, depth] : shapes) {
    SCOPED_TRACE(seed);
    testing::SurfaceShape shape;
    shape.jitter = 0.05;  // small enough that a centroid stays in its own cell
    shape.seed = seed;
    shape.nx = nx;
    shape.ny = ny;
    shape.width = width;
    shape.depth = depth;
    const ProbedJob job = MakeProbedJob(shape);
    const HeightMap heights(job, job.surface);
    const SurfaceMesh mesh = BuildSurfaceMesh(job.surface.grid, job.xPoints, job.yPoints, {}, 1.0);
    ASSERT_EQ(mesh.triangles.size(), 3u * 2 * (shape.nx - 1) * (shape.ny - 1));
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
      const Vertex a = VertexOf(mesh, mesh.triangles[t]);
      const Vertex b = VertexOf(mesh, mesh.triangles[t + 1]);
      const Vertex c = VertexOf(mesh, mesh.triangles[t + 2]);
      // The centroid lies inside its triangle, a third of a cell from the diagonal that
      // divides the lookup's choice.
      const double x = (a.x + b.x + c.x) / 3;
      const double y = (a.y + b.y + c.y) / 3;
      const double z = (a.z + b.z + c.z) / 3;  // the plane's height at its centroid
      EXPECT_NEAR(z, heights.InterpolateHeight(x, y), 1e-5) << "triangle " << t / 3;
      // Counter-clockwise seen from above: the face the shading lights is the upper one.
      EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "triangle " << t / 3;
    }
  }
}

TEST(SurfaceMeshTest, ColoursSpanTheMapAndHeightsAreStretched) {
  ProbeGrid grid;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 2; ++r) grid.at(c, r) = {10.0 * c, 10.0 * r, 0.1 * c - 0.05 * r};
  }
  const std::vector<SuspectPoint> suspects = {{{1, 1, grid.at(1, 1)}, 0.3}};
  const SurfaceMesh mesh = BuildSurfaceMesh(grid, 3, 2, suspects, 100.0);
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
  const SurfaceMesh mesh = BuildSurfaceMesh(grid, 3, 3, {}, 1.0);
  EXPECT_EQ(mesh.marks.size(), 8u);
  // The middle point is on both triangles of the cells whose diagonal it ends, on one of
  // each other cell's: the triangle along the row of the cell right of column 0's lower
  // cell and the one up the column of the cell above it stay.
  EXPECT_EQ(mesh.triangles.size(), 3u * 2);
  grid.at(1, 1).z = 0.0;
  grid.at(2, 2).z = std::numeric_limits<double>::infinity();
  // The far corner is in the upper right cell's two triangles only.
  EXPECT_EQ(BuildSurfaceMesh(grid, 3, 3, {}, 1.0).triangles.size(), 3u * 6);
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

}  // namespace
}  // namespace orvane
