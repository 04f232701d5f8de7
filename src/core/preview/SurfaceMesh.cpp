#include "preview/SurfaceMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The unit normal across two directions, turned to face +Z (a grid may run backwards);
// straight up when they span no plane.
Point3 UpwardNormal(const Point3& a, const Point3& b) {
  const Point3 normal{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 1};
  const double up = normal.z < 0 ? -1.0 : 1.0;
  return {normal.x / length * up, normal.y / length * up, normal.z / length * up};
}

// `at` raised onto the plane through a, b and c: each corner weighted by the area of the
// triangle `at` makes with the other two.
Point3 OnPlane(const Point3& a, const Point3& b, const Point3& c, const Point3& at) {
  const double wa = (b.x - at.x) * (c.y - at.y) - (c.x - at.x) * (b.y - at.y);
  const double wb = (c.x - at.x) * (a.y - at.y) - (a.x - at.x) * (c.y - at.y);
  const double wc = (a.x - at.x) * (b.y - at.y) - (b.x - at.x) * (a.y - at.y);
  const double sum = wa + wb + wc;
  const double z = sum != 0 ? (wa * a.z + wb * b.z + wc * c.z) / sum : a.z;
  return {at.x, at.y, z};
}

Point3 PlaneNormal(const Point3& a, const Point3& b, const Point3& c) {
  return UpwardNormal(Difference(b, a), Difference(c, a));
}

// Where the 45-degree lookup's dividing ray from a cell's low corner leaves the cell: on
// the side from the next point along the row to the high corner (a cell higher than
// wide), or on the one from the high corner to the next point up the column.
struct RayExit {
  Point3 point;
  bool onRowSide = false;
};

// nullopt when the ray meets neither side (a cell folded by its measured positions).
std::optional<RayExit> DividingRayExit(const Point3& low, const Point3& alongRow,
                                       const Point3& high, const Point3& upColumn, double angle) {
  const double ux = std::cos(angle);
  const double uy = std::sin(angle);
  const auto meet = [&](const Point3& a, const Point3& b) -> std::optional<Point3> {
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double wx = a.x - low.x;
    const double wy = a.y - low.y;
    const double across = ux * ey - uy * ex;
    if (across == 0) return std::nullopt;
    const double along = (wx * ey - wy * ex) / across;  // from the low corner along the ray
    const double s = (wx * uy - wy * ux) / across;      // from a to b
    if (!(along > 0) || !(s >= 0 && s <= 1)) return std::nullopt;
    return Point3{a.x + s * ex, a.y + s * ey, 0.0};
  };
  if (const std::optional<Point3> p = meet(alongRow, high)) return RayExit{*p, true};
  if (const std::optional<Point3> p = meet(high, upColumn)) return RayExit{*p, false};
  return std::nullopt;
}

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

SurfaceMesh BuildSurfaceMesh(const HeightMap& heights, std::span<const SuspectPoint> suspects,
                             double exaggeration) {
  SurfaceMesh mesh;
  const ProbeGrid& grid = heights.surface().grid;
  const int columns = heights.columns();
  const int rows = heights.rows();
  mesh.range = ProbedHeightRange(grid, columns, rows);
  mesh.exaggeration = exaggeration;

  // A grid point takes part where it was measured and where the lookup has its corner.
  auto corner = [&](int c, int r) -> std::optional<Point3> {
    const Point3 p = heights.Corner(c, r);
    if (!IsFinitePoint(p) || !IsFinitePoint(grid.at(c, r))) return std::nullopt;
    return p;
  };
  auto stretched = [&](const Point3& p) { return Point3{p.x, p.y, p.z * exaggeration}; };
  auto addVertex = [&](const Point3& p, const Point3& normal) {
    mesh.vertices.insert(mesh.vertices.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                               static_cast<float>(p.z * exaggeration)});
    mesh.normals.insert(
        mesh.normals.end(),
        {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)});
    const Rgb colour = HeightColour(HeightFraction(p.z, mesh.range.lowest, mesh.range.highest));
    mesh.colours.insert(mesh.colours.end(), {colour.red, colour.green, colour.blue});
    return static_cast<std::uint32_t>(mesh.vertices.size() / 3 - 1);
  };
  std::vector<std::uint32_t> index(static_cast<std::size_t>(columns) * rows, kNoVertex);
  auto indexOf = [&](int c, int r) -> std::uint32_t& {
    return index[static_cast<std::size_t>(c) * rows + r];
  };

  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const std::optional<Point3> p = corner(c, r);
      if (!p) continue;
      mesh.marks.push_back({c, r, grid.at(c, r), IsSuspect(suspects, c, r)});
      // The normal from the neighbours on either side along each axis (the point itself
      // where a neighbour is missing): across the stretched surface, as it is seen.
      auto neighbour = [&](int nc, int nr) {
        const bool inside = nc >= 0 && nc < columns && nr >= 0 && nr < rows;
        const std::optional<Point3> q = inside ? corner(nc, nr) : std::nullopt;
        return stretched(q ? *q : *p);
      };
      const Point3 alongX = Difference(neighbour(c + 1, r), neighbour(c - 1, r));
      const Point3 alongY = Difference(neighbour(c, r + 1), neighbour(c, r - 1));
      indexOf(c, r) = addVertex(*p, UpwardNormal(alongX, alongY));
    }
  }

  const bool fortyFive = heights.triangles() == SurfaceTriangles::kFortyFiveDegrees;
  static const double kDividingAngle = HeightMap::TriangleDividingAngle();
  // Each cell as the lookup divides it, counter-clockwise seen from above on a grid
  // rising in X and Y, so that the shading takes their upper faces as the front: along
  // its diagonal, the triangle along the row (low corner, next column, far corner) and
  // the one up the column (low corner, far corner, next row); by the 45-degree line, the
  // part below the line on the plane along the row and the part above it on the plane up
  // the column, each meeting that line at a vertex of its own.
  for (int c = 0; c + 1 < columns; ++c) {
    for (int r = 0; r + 1 < rows; ++r) {
      const std::uint32_t low = indexOf(c, r);
      const std::uint32_t far = indexOf(c + 1, r + 1);
      const std::uint32_t alongRow = indexOf(c + 1, r);
      const std::uint32_t upColumn = indexOf(c, r + 1);
      if (low == kNoVertex || far == kNoVertex) continue;
      const std::optional<RayExit> exit =
          fortyFive && alongRow != kNoVertex && upColumn != kNoVertex
              ? DividingRayExit(*corner(c, r), *corner(c + 1, r), *corner(c + 1, r + 1),
                                *corner(c, r + 1), kDividingAngle)
              : std::nullopt;
      if (!exit) {
        if (alongRow != kNoVertex)
          mesh.triangles.insert(mesh.triangles.end(), {low, alongRow, far});
        if (upColumn != kNoVertex)
          mesh.triangles.insert(mesh.triangles.end(), {low, far, upColumn});
        continue;
      }
      // Each side's height where the line leaves the cell, on the plane through that
      // side's three corners as the lookup takes it; worked out here, as the lookup would
      // clamp the point where a last column was measured beyond the area's edge.
      const Point3 lowCorner = *corner(c, r);
      const Point3 rowCorner = *corner(c + 1, r);
      const Point3 highCorner = *corner(c + 1, r + 1);
      const Point3 columnCorner = *corner(c, r + 1);
      const std::uint32_t lowerAt =
          addVertex(OnPlane(lowCorner, rowCorner, highCorner, exit->point),
                    PlaneNormal(stretched(lowCorner), stretched(rowCorner), stretched(highCorner)));
      const std::uint32_t upperAt = addVertex(
          OnPlane(lowCorner, highCorner, columnCorner, exit->point),
          PlaneNormal(stretched(lowCorner), stretched(highCorner), stretched(columnCorner)));
      if (exit->onRowSide) {  // a cell higher than wide
        mesh.triangles.insert(mesh.triangles.end(),
                              {low, alongRow, lowerAt, low, upperAt, far, low, far, upColumn});
      } else {
        mesh.triangles.insert(mesh.triangles.end(),
                              {low, alongRow, far, low, far, lowerAt, low, upperAt, upColumn});
      }
    }
  }
  return mesh;
}

}  // namespace orvane
