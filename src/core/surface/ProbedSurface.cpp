#include "surface/ProbedSurface.h"

namespace orvane {

void MeasureHeightRange(ProbedSurface& surface, int columns, int rows) {
  surface.zMax = -kUnset;
  surface.zMin = kUnset;
  for (int xi = 0; xi < columns; ++xi) {
    for (int yi = 0; yi < rows; ++yi) {
      const Point3& p = surface.grid.at(xi, yi);
      if (p.z > surface.zMax) surface.zMax = p.z;
      if (p.z < surface.zMin) surface.zMin = p.z;
    }
  }
}

}  // namespace orvane
