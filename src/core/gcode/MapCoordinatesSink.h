// Moves in the probe map's coordinates: its units, and the coordinates in force when the
// program started. A program may change units part-way (G20 after G21): the controller
// then reads the following numbers in the new units, while the probe map stays in the
// units the probing program used, those of the program's first moves. It may shift its
// coordinates (G92, G52, G10 L20): the controller then reads the following numbers in the
// shifted ones, while the probe map stays where it was probed. This stage takes every
// move's coordinates into the map's before the stages after the reading see them, and
// tells the writer, line by line, how to write its numbers in the units and coordinates
// in force there.
#pragma once

#include <array>
#include <optional>

#include "geom/LengthUnits.h"

#include "motion/MoveSink.h"

namespace orvane {

// The factor from lengths in `from` to lengths in `to`; 1 when either is not stated.
inline double ToMapUnits(std::optional<LengthUnits> from, std::optional<LengthUnits> to) {
  if (from == to || !from || !to) return 1.0;
  return from == LengthUnits::kInches ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
}

// Where a line's coordinates are taken to be the map's: `toStart` added along X, Y and Z
// (in the units in force), then multiplied by `toMap` (1, 25.4 or 1 / 25.4).
struct MapFrame {
  double toMap = 1.0;
  std::array<double, 3> toStart{};
};

// The moves in the map's coordinates.
LinearMove InMapCoordinates(const LinearMove& move, const MapFrame& frame);
ArcMove InMapCoordinates(const ArcMove& arc, const MapFrame& frame);
DrillingCycle InMapCoordinates(const DrillingCycle& cycle, const MapFrame& frame);

class MapCoordinatesSink : public MoveSink {
 public:
  explicit MapCoordinatesSink(MoveSink& target) : target_(target) {}

  // The units and offsets in force.
  void SetFrame(const MapFrame& frame);

  void Rapid(const SourceLine& line, const LinearMove& move) override;
  void Feed(const SourceLine& line, const LinearMove& move) override;
  void Arc(const SourceLine& line, const ArcMove& arc) override;
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override;
  void PassThrough(const SourceLine& line) override { target_.PassThrough(Framed(line)); }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override;
  void Refuse(const Refusal& refusal) override { target_.Refuse(refusal); }

 private:
  SourceLine Framed(const SourceLine& line) const;

  MoveSink& target_;
  MapFrame frame_;
  bool identity_ = true;  // the map's coordinates are the program's
};

}  // namespace orvane
