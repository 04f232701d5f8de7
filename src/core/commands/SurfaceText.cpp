#include "commands/SurfaceText.h"

#include <algorithm>
#include <cstdint>

#include "commands/StatusText.h"
#include "text/Number.h"

namespace orvane {
namespace {

void AppendHeight(std::string& text, double z) { AppendFixed(text, z, kShownDecimals); }

// "column 3, row 2 (X 13.3333, Y 3.3333)": counted from 1, as the operator counts.
void AppendPlace(std::string& text, const GridPlace& place) {
  text += "column ";
  AppendInteger(text, place.column + 1);
  text += ", row ";
  AppendInteger(text, place.row + 1);
  text += " (X ";
  text += FormatShortNumber(place.point.x);
  text += ", Y ";
  text += FormatShortNumber(place.point.y);
  text += ')';
}

}  // namespace

std::string DescribeSurface(const SurfaceFigures& figures, const SuspectCheck& suspects) {
  std::string text = "points: ";
  AppendInteger(text, figures.points);
  text += "\nlowest: ";
  AppendHeight(text, figures.lowest.point.z);
  text += " at ";
  AppendPlace(text, figures.lowest);
  text += "\nhighest: ";
  AppendHeight(text, figures.highest.point.z);
  text += " at ";
  AppendPlace(text, figures.highest);
  text += "\ntilt: X ";
  AppendHeight(text, figures.tiltXPer100);
  text += ", Y ";
  AppendHeight(text, figures.tiltYPer100);
  text += " per 100 (best-fit plane)\nwarp: ";
  AppendHeight(text, figures.warp);
  text += " from that plane";
  if (figures.warp > 0) {
    text += " at ";
    AppendPlace(text, figures.warpAt);
  }
  text += "\nsuspect points: ";
  if (suspects.suspects.empty()) return text + "none\n";
  AppendInteger(text, static_cast<std::int64_t>(suspects.suspects.size()));
  text += '\n';
  const std::size_t shown = std::min<std::size_t>(suspects.suspects.size(), kShownSuspects);
  for (std::size_t k = 0; k < shown; ++k) {
    const SuspectPoint& suspect = suspects.suspects[k];
    text += "  ";
    AppendPlace(text, suspect.place);
    text += ": ";
    AppendHeight(text, suspect.departure);
    text += " off a smooth fit of its neighbours\n";
  }
  if (shown < suspects.suspects.size()) {
    text += "  (";
    AppendInteger(text, static_cast<std::int64_t>(suspects.suspects.size() - shown));
    text += " more)\n";
  }
  return text;
}

std::string DescribeTriangles(SurfaceTriangles triangles) {
  if (triangles == SurfaceTriangles::kCellDiagonal) {
    return "between the points: each cell cut along its diagonal (the surface split's "
           "surface, without steps)\n";
  }
  return "between the points: each cell cut by the 45-degree line from its low corner (the "
         "fixed split's surface, with steps along that line where the X and Y spacings "
         "differ)\n";
}

std::string SurfaceInShort(const SurfaceFigures& figures) {
  std::string text = "tilt X ";
  AppendHeight(text, figures.tiltXPer100);
  text += ", Y ";
  AppendHeight(text, figures.tiltYPer100);
  text += " per 100, warp ";
  AppendHeight(text, figures.warp);
  return text;
}

}  // namespace orvane
