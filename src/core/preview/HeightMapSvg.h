// A picture of the probed surface that any browser shows: each piece of the surface the
// compensation looks heights up on (the preview's mesh) filled with the colour of its
// height, the grid points, the suspect points ringed, the program's outline, and a legend
// with the lowest and highest height.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preview/SurfaceMesh.h"
#include "surface/SuspectPoints.h"

namespace orvane {

// The program's extent in X and Y.
struct PlanOutline {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

struct HeightMapPicture {
  const SurfaceMesh* mesh = nullptr;  // built without exaggeration
  std::span<const SuspectPoint> suspects;
  std::optional<PlanOutline> outline;
  std::string_view unitName;  // "mm" or "in", after the legend's heights
};

// The SVG document. The mesh has no piece with a corner that is not finite.
std::string HeightMapSvg(const HeightMapPicture& picture);

}  // namespace orvane
