// Loading a G-code program: one pass that finds the extent of its toolpath, writes the
// toolpath as straight pieces for the preview, and offers the extent as the probe area.
#pragma once

#include <optional>
#include <string>

#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"
#include "gcode/ProgramUnits.h"
#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "preview/SegmentFile.h"
#include "text/TextLineReader.h"

namespace orvane {

// The extent of a program's toolpath; an axis no line gives is 0 at both ends.
struct ProgramExtent {
  Point3 min;
  Point3 max;
  // The reach of its cuts alone (feed moves, arcs, the feed parts of drilling cycles),
  // which follow the probed surface; an axis no cut gives stays at kUnset in cutMin and
  // -kUnset in cutMax.
  Point3 cutMin{kUnset, kUnset, kUnset};
  Point3 cutMax{-kUnset, -kUnset, -kUnset};
  // The height at which the program starts cutting (ToolpathExtent::firstCutZ).
  std::optional<double> firstCutZ;
  // False until a scan of the program to its end filled the cuts in: the cuts of a
  // program not scanned (a path typed, not browsed) may lie anywhere.
  bool cutsKnown = false;
};

struct BoundsScan {
  ProgramExtent extent;
  std::optional<Refusal> refusal;    // where the reading refused the program, if it did
  std::optional<ProbeArea> adopted;  // the extent, when the operator took it as the area
};

// Reads `input` to its end the way `reading` says: the extent, feed moves and arcs as
// pieces into `segments`; then asks whether to adopt the extent as the probe area when it
// differs from `area` (never for a refused program, whose extent is no program's).
BoundsScan ScanGCodeBounds(TextLineReader& input, Reading reading, const ProbeArea& area,
                           CommandUi& ui, SegmentWriter& segments);

// True when a corner of the probe area lies more than 0.001 from the G-code extent in X
// or Y: Browse then offers the extent as the area.
bool ProbeAreaDiffersFromExtent(const ProbeArea& area, const ProgramExtent& extent);

// What Browse found. `read` once the program was read to its end: its extent and units
// are then set and its toolpath is in DRAWOG.TMP, a refused program's too. The outcome
// succeeds only when the program was read and the reading took every line; its status
// says what was read (or that the scan was cancelled).
struct ProgramScan {
  bool read = false;
  ProgramExtent extent;
  ProgramUnits units = ProgramUnits::kUnstated;  // the G20 or G21 it states
  CommandOutcome outcome;
};

// Browse once a file was chosen: opens `path`, writes DRAWOG.TMP in the program folder
// from a full scan and finishes it with the extent. The reading's progress goes to
// ui.Progress. Nothing is written when the file cannot be opened (the failure says why)
// or the operator cancelled the scan; a strict job whose program the modal reading would
// take is offered that reading. The reading taken and an adopted area are the outcome's
// changes, for the job to keep (the reading also when the scan then failed or was
// cancelled).
ProgramScan ScanProgramFile(const std::string& path, const JobSettings& job, CommandUi& ui,
                            SegmentWriter& segments);

}  // namespace orvane
