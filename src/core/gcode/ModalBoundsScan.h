// Browse's scan for the modal reading: the extent of every move as the controller makes
// it (rapids, feeds, arc chords, drilling holes), and the feed pieces for the preview.
#pragma once

#include <cstdint>
#include <string>

#include "job/JobState.h"
#include "preview/SegmentFile.h"
#include "text/TextLineReader.h"

namespace orvane {

struct ModalScanRefusal {
  std::int64_t line = 0;  // 0: the whole program was read
  std::string reason;
};

// Widens job.gcodeMin/gcodeMax (which the caller resets) by every point the tool
// reaches, and writes feed pieces, arc chords and holes to `segments`. Stops at a
// refusal and returns it; the extent then covers the lines before it.
ModalScanRefusal ScanModalBounds(TextLineReader& input, JobState& job, SegmentWriter& segments);

// Moves that a controller makes on lines the strict reading does not interpret (no G0-G3
// first on the line): what the strict reading would copy uncompensated. Counted up to
// the line the modal reading would refuse, if any.
struct StrictReadingGap {
  std::uint64_t moves = 0;
  std::int64_t firstLine = 0;
};
StrictReadingGap FindStrictReadingGap(TextLineReader& input);

}  // namespace orvane
