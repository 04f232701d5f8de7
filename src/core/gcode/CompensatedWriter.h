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
  // Moves copied as text, so not following the surface: every copied line that names X,
  // Y or Z outside comments (a move relying on an earlier motion word, a motion word
  // after another word, G53, G43, G92 ...), every arc copied as written (no centre given,
  // or its start not fully known), and every move with a value this reading cannot know
  // (a parameter, an expression, a number too large for a double).
  std::uint64_t uncompensatedMoves = 0;
  std::uint64_t firstUncompensatedLine = 0;  // its text line in the input, from 1
};

// Asks first when the probe area differs from the G-code extent; declined, nothing is
// read or written. Then streams every line of `input` to `output`, recording the
// compensated feed pieces in `segments`. Words other than the motion word and the
// coordinates (F, S, M, T, other G words ...) are carried onto the first line written
// for their input line. A line copied as written leaves the axes it names unknown (every
// axis after G28 or G30): the next move then goes to its end point as one piece, as the
// program says, not split from a point the machine has left.
CompensationResult WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobState& job, const HeightMap& heights,
                                         CommandUi& ui, SegmentWriter& segments);

}  // namespace orvane
