#include "preview/PathByHeight.h"

#include "preview/HeightColours.h"

namespace orvane {

void LiftPathOntoSurface(std::span<const SegmentRecord> records, const HeightMap& heights,
                         double exaggeration, const HeightRange& range, bool coloured,
                         PathOnSurface& out) {
  out.records.assign(records.begin(), records.end());
  out.colours.clear();
  if (coloured) out.colours.reserve(records.size() * 6);
  const double lift = exaggeration - 1.0;
  // Neighbouring points mostly share a cell: the hint spares the searches.
  PlaneHint hint;
  auto point = [&](float x, float y, float& z) {
    const double added = heights.InterpolateHeight(x, y, hint);
    if (lift != 0.0) z = static_cast<float>(static_cast<double>(z) + lift * added);
    if (!coloured) return;
    const Rgb colour = HeightColour(HeightFraction(added, range.lowest, range.highest));
    out.colours.insert(out.colours.end(), {colour.red, colour.green, colour.blue});
  };
  for (SegmentRecord& record : out.records) {
    point(record.x1, record.y1, record.z1);
    point(record.x2, record.y2, record.z2);
  }
}

}  // namespace orvane
