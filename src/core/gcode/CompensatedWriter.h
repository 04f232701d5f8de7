// Rewrites a G-code program so that the tool follows the probed surface: feed moves cut
// into pieces of at most about 0.015 (or, as the job's split rule asks, where the surface
// changes plane), arcs replaced by chords, and every Z written with the surface height
// added (the highest probed height for rapid moves).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gcode/GCodeLine.h"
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

class CompensatedWriter;

// The writer's straight moves and chords, one at a time, for a reading that tracks the
// program's position itself: the same piece making, Z rule and preview pieces as the
// line-by-line rewrite above. Coordinates are absolute; kUnset marks an unknown axis.
class CompensatedMoveWriter {
 public:
  CompensatedMoveWriter(OutputFile& output, const JobState& job, const HeightMap& heights,
                        SegmentWriter& segments);
  ~CompensatedMoveWriter();
  CompensatedMoveWriter(const CompensatedMoveWriter&) = delete;
  CompensatedMoveWriter& operator=(const CompensatedMoveWriter&) = delete;

  // Where the program's tool stands before the next move; a Z other than the last one
  // written leaves the compensated Z unknown.
  void MoveTo(const Point3& from);
  // The compensated Z at which the tool stands after a move written elsewhere.
  void SetCompensatedZ(double z);
  // A rapid (one piece, Z raised by the highest probed height) or a feed move (cut into
  // pieces, each Z raised by the surface under its end); `words` (each with a leading
  // space) go on the first line written.
  void WriteStraight(bool rapid, const Point3& to, std::string_view words);
  // One chord of an arc: a single feed piece.
  void WriteChord(const Point3& to, std::string_view words);

 private:
  std::unique_ptr<CompensatedWriter> writer_;
  GCodeLine position_;  // programmed position and the Z last written
};

}  // namespace orvane
