// The compensated toolpath drawn with the probed surface: every point lifted by the
// exaggeration's share of the height the compensation added there (so that the path
// rides the stretched surface while the program's own Z keeps its true size), and,
// when asked, coloured by that height with the surface's colour map.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "surface/HeightMap.h"

namespace orvane {

struct PathOnSurface {
  std::vector<SegmentRecord> records;
  // r, g, b for each of a record's two points; empty when not coloured.
  std::vector<std::uint8_t> colours;
};

// `records` are the compensated path's pieces (DRAWNG.TMP), each point's Z the program's
// plus the surface's height there. The height is looked up again as Run looked it up;
// `range` gives the colour map's ends. Reuses `out`'s storage.
void LiftPathOntoSurface(std::span<const SegmentRecord> records, const HeightMap& heights,
                         double exaggeration, const HeightRange& range, bool coloured,
                         PathOnSurface& out);

}  // namespace orvane
