#include "preview/SurfaceMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "preview/HeightColours.h"

namespace orvane {
namespace {

constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsSuspect(std::span<const SuspectPoint> suspects, int column, int row) {
  return std::any_of(suspects.begin(), suspects.end(), [&](const SuspectPoint& s) {
    return s.place.column == column && s.place.row == row;
  });
}

Point3 Difference(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

HeightRange ProbedHeightRange(const ProbeGrid& grid, int columns, int rows) {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const Point3& p = grid.at(c, r);
      if (!IsFinitePoint(p)) continue;
      lowest = std::min(lowest, p.z);
      highest = std::max(highest, p.z);
    }
  }
  if (!(highest >= lowest)) return {};
  return {lowest, highest};
}

SurfaceMesh BuildSurfaceMesh(const ProbeGrid& grid, int columns, int rows,
                             std::span<const SuspectPoint> suspects, double exaggeration) {
  SurfaceMesh mesh;
  columns = std::clamp(columns, 0, ProbeGrid::kMaxPoints);
  rows = std::clamp(rows, 0, ProbeGrid::kMaxPoints);
  mesh.range = ProbedHeightRange(grid, columns, rows);
  mesh.exaggeration = exaggeration;

  auto stretched = [&](int c, int r) {
    const Point3& p = grid.at(c, r);
    return Point3{p.x, p.y, p.z * exaggeration};
  };
  std::vector<std::uint32_t> index(static_cast<std::size_t>(columns) * rows, kNoVertex);
  auto indexOf = [&](int c, int r) -> std::uint32_t& {
    return index[static_cast<std::size_t>(c) * rows + r];
  };

  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const Point3& p = grid.at(c, r);
      if (!IsFinitePoint(p)) continue;
      indexOf(c, r) = static_cast<std::uint32_t>(mesh.marks.size());
      mesh.marks.push_back({c, r, p, IsSuspect(suspects, c, r)});
      mesh.vertices.insert(mesh.vertices.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                                 static_cast<float>(p.z * exaggeration)});
      const Rgb colour = HeightColour(HeightFraction(p.z, mesh.range.lowest, mesh.range.highest));
      mesh.colours.insert(mesh.colours.end(), {colour.red, colour.green, colour.blue});

      // The normal from the neighbours on either side along each axis (the point itself
      // where a neighbour is missing): across the stretched surface, as it is seen.
      auto neighbour = [&](int nc, int nr) {
        const bool inside = nc >= 0 && nc < columns && nr >= 0 && nr < rows;
        return inside && IsFinitePoint(grid.at(nc, nr)) ? stretched(nc, nr) : stretched(c, r);
      };
      const Point3 alongX = Difference(neighbour(c + 1, r), neighbour(c - 1, r));
      const Point3 alongY = Difference(neighbour(c, r + 1), neighbour(c, r - 1));
      Point3 normal{alongX.y * alongY.z - alongX.z * alongY.y,
                    alongX.z * alongY.x - alongX.x * alongY.z,
                    alongX.x * alongY.y - alongX.y * alongY.x};
      const double length =
          std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
      if (!(length > 0) || !std::isfinite(length)) {
        normal = {0, 0, 1};
      } else {
        const double up =
            normal.z < 0 ? -1.0 : 1.0;  // the side facing +Z: a grid may run backwards
        normal = {normal.x / length * up, normal.y / length * up, normal.z / length * up};
      }
      mesh.normals.insert(mesh.normals.end(),
                          {static_cast<float>(normal.x), static_cast<float>(normal.y),
                           static_cast<float>(normal.z)});
    }
  }

  // Each cell as the lookup divides it: the triangle along the row (low corner, next
  // column, far corner) and the one up the column (low corner, far corner, next row),
  // both counter-clockwise seen from above on a grid rising in X and Y, so that the
  // shading takes their upper faces as the front.
  for (int c = 0; c + 1 < columns; ++c) {
    for (int r = 0; r + 1 < rows; ++r) {
      const std::uint32_t low = indexOf(c, r);
      const std::uint32_t far = indexOf(c + 1, r + 1);
      const std::uint32_t alongRow = indexOf(c + 1, r);
      const std::uint32_t upColumn = indexOf(c, r + 1);
      if (low == kNoVertex || far == kNoVertex) continue;
      if (alongRow != kNoVertex) mesh.triangles.insert(mesh.triangles.end(), {low, alongRow, far});
      if (upColumn != kNoVertex) mesh.triangles.insert(mesh.triangles.end(), {low, far, upColumn});
    }
  }
  return mesh;
}

}  // namespace orvane
