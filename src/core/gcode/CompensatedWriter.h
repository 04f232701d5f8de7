// Rewrites a G-code program so that the tool follows the probed surface: feed moves cut
// into pieces of at most about 0.015 (or, as the job's split rule asks, where the surface
// changes plane), arcs replaced by chords, and every Z written with the surface height
// added (the highest probed height for rapid moves).
#pragma once

#include <cstdint>

#include "job/CommandUi.h"
#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "probe/HeightMap.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

struct CompensationResult {
  bool written = false;  // false: the operator declined the opening question
  // Moves copied as text, so not following the surface: lines that start with an X, Y
  // or Z once blanks and comments are skipped (relying on an earlier motion word), and
  // every arc copied as written (no centre given, or its start not fully known), and
  // every move copied because a number on it is too large for a double.
  std::uint64_t uncompensatedMoves = 0;
};

// Asks first when the probe area differs from the G-code extent; declined, nothing is
// read or written. Then streams every line of `input` to `output`, recording the
// compensated feed pieces in `segments`. Words other than the motion word and the
// coordinates (F, S, M, T, other G words ...) are carried onto the first line written
// for their input line.
CompensationResult WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobState& job, const HeightMap& heights,
                                         CommandUi& ui, SegmentWriter& segments);

}  // namespace orvane
