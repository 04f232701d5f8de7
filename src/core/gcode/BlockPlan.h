// The checking stage of the modal reading: a block read into words is checked whole
// against the state the reading carries, and what it does (the state it leaves, the move
// it makes, what the operator is told of it) is worked out on a copy. Every refusal of a
// block is decided here; the reader then commits the copy once and emits the move
// (gcode/ModalReader.h), as a controller executes a block only once it is understood.
#pragma once

#include <cstdint>
#include <optional>

#include "gcode/ModalState.h"
#include "geom/LengthUnits.h"
#include "motion/MoveSink.h"
#include "text/Refusal.h"
#include "words/Block.h"

namespace orvane {

// What the modal reading carries from block to block: the controller's modal state and
// what the reading itself keeps of the program so far. A default one is a program's start.
struct ReadingState {
  ModalState modal;
  // The probe map's units (its record's, when given; else those of the program's first
  // move): every move is told in them.
  std::optional<LengthUnits> mapUnits;
  bool mapUnitsGiven = false;    // the map's units were given, not taken from the program
  double toMap = 1.0;            // the units in force as a factor to the map's: 1, 25.4 or 1 / 25.4
  int decimals = 0;              // the most decimals the program's coordinates had so far
  bool noFeedRateNoted = false;  // the first cut without a feed rate was reported
};

enum class BlockAction : std::int32_t {
  kCopy,   // the line goes out as written: it moves nothing the reading must follow
  kRapid,  // `linear`
  kFeed,   // `linear`
  kArc,    // `arc`
  kCycle,  // `cycle`
};

struct BlockPlan {
  ReadingState next;                // the state once the block is done
  std::uint32_t notes = kNoteNone;  // what the operator is told of the line
  BlockAction action = BlockAction::kCopy;
  LinearMove linear;
  ArcMove arc;
  DrillingCycle cycle;
};

// Checks `block`, read as a controller reads it from the program's `line`, against `now`,
// and works out in `plan` what it does; the refusal, when the block cannot be followed
// exactly.
std::optional<Refusal> PlanBlock(const Block& block, std::int64_t line, const ReadingState& now,
                                 BlockPlan& plan);

}  // namespace orvane
