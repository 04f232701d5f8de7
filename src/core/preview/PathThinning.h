// A path of a million short pieces drawn in a view a few hundred pixels wide puts many
// pieces in every pixel, and the renderer spends as much on each of them as on a long
// one. Runs of connected pieces that the view cannot tell from one straight piece are
// joined into one: the drawing shows the same lines, within a fraction of a pixel and
// with the same colours within a few steps, in far fewer pieces. Every point where the
// path turns by more than that stays, and so does every piece that does not continue the
// one before (a move that starts elsewhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/PathByHeight.h"
#include "preview/SegmentFile.h"

namespace orvane {

struct ThinningTolerance {
  // How far a point left out may lie from the piece that replaces it, in model units.
  double distance = 0.0;
  // How far its colour may lie from the colour drawn there (interpolated along the
  // joined piece), per channel, in steps of 1/255.
  int colour = 0;
};

// The most pieces joined into one, which bounds the work of a run that turns everywhere.
inline constexpr std::size_t kMaxJoinedPieces = 256;

// `records` with each run of pieces that start exactly where the one before ended (in
// the same colour there, when coloured) joined where every point left out lies within
// `tolerance` of the joined piece, in place and in colour. `colours` holds r, g, b for
// each of a record's two points, or is empty (then colour is not compared and `out` has
// none). Reuses `out`'s storage.
void ThinPath(std::span<const SegmentRecord> records, std::span<const std::uint8_t> colours,
              const ThinningTolerance& tolerance, PathOnSurface& out);

}  // namespace orvane
