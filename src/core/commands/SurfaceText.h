// The probed surface's figures as the operator reads them: in full for the Surface
// command, in short after Run's status line.
#pragma once

#include <string>

#include "surface/HeightMap.h"
#include "surface/SurfaceFigures.h"
#include "surface/SuspectPoints.h"

namespace orvane {

inline constexpr int kShownSuspects = 5;  // suspect points listed; the rest are counted

// The figures in a few lines: points, lowest and highest height and where (1-based
// column and row, X and Y), the best-fit plane's tilt along X and Y per 100 units, the
// warp and where, and the suspect points (the first kShownSuspects and their count).
std::string DescribeSurface(const SurfaceFigures& figures, const SuspectCheck& suspects);

// The line that says how heights between the points are taken, as the split rule
// compensates over them.
std::string DescribeTriangles(SurfaceTriangles triangles);

// "tilt X 0.1000, Y -0.0500 per 100, warp 0.0300": what Run adds to its status line.
std::string SurfaceInShort(const SurfaceFigures& figures);

}  // namespace orvane
