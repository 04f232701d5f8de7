// The probed surface as the preview draws it: the pieces the height lookup takes its
// heights from (for the surface split each grid cell cut along its diagonal; for the
// fixed split each cut by the 45-degree line from its low corner, the two sides on their
// own planes, which step apart along that line where the spacings differ), every vertex
// coloured by its height, and the probe points to mark, the suspect ones among them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geom/Point3.h"
#include "surface/HeightMap.h"
#include "surface/ProbedSurface.h"
#include "surface/SuspectPoints.h"

namespace orvane {

// The lowest and highest probed height: the ends of the colour map and the legend.
struct HeightRange {
  double lowest = 0.0;
  double highest = 0.0;
};

// A probe point, with its place in the grid for the pointer's tooltip.
struct ProbeMark {
  int column = 0;
  int row = 0;
  Point3 point;  // as probed, not stretched
  bool suspect = false;
};

struct SurfaceMesh {
  // Per vertex: x, y, z (z times the exaggeration), the normal of the stretched surface
  // there for the shading, and r, g, b. First one for each finite grid point, where the
  // lookup has it (with the marks, in their order), then those where a cell's pieces
  // meet inside it.
  std::vector<float> vertices;
  std::vector<float> normals;
  std::vector<std::uint8_t> colours;
  // Three vertex indices a triangle; cells with a corner that is not finite have none.
  std::vector<std::uint32_t> triangles;
  std::vector<ProbeMark> marks;  // by column, then row
  HeightRange range;
  double exaggeration = 1.0;
};

// The mesh of the surface `heights` looks heights up on, heights times `exaggeration`.
SurfaceMesh BuildSurfaceMesh(const HeightMap& heights, std::span<const SuspectPoint> suspects,
                             double exaggeration);

// The range of the finite heights among the `columns` x `rows` points; 0, 0 when none.
HeightRange ProbedHeightRange(const ProbeGrid& grid, int columns, int rows);

}  // namespace orvane
