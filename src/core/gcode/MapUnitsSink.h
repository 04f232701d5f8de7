// Moves in the probe map's units. A program may change units part-way (G20 after G21):
// the controller then reads the following numbers in the new units, while the probe map
// stays in the units the probing program used, those of the program's first moves. This
// stage scales every move's coordinates into the map's units before the stages after the
// reading see them, and tells the writer, line by line, how to write its numbers in the
// units in force there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "geom/LengthUnits.h"

#include "motion/MoveSink.h"

namespace orvane {

// The factor from lengths in `from` to lengths in `to`; 1 when either is not stated.
inline double ToMapUnits(std::optional<LengthUnits> from, std::optional<LengthUnits> to) {
  if (from == to || !from || !to) return 1.0;
  return from == LengthUnits::kInches ? kMillimetresPerInch : 1.0 / kMillimetresPerInch;
}

// The moves in the map's units, `toMap` the factor from the units in force (1, 25.4 or
// 1 / 25.4).
LinearMove InMapUnits(const LinearMove& move, double toMap);
ArcMove InMapUnits(const ArcMove& arc, double toMap);
DrillingCycle InMapUnits(const DrillingCycle& cycle, double toMap);

class MapUnitsSink : public MoveSink {
 public:
  explicit MapUnitsSink(MoveSink& target) : target_(target) {}

  // The units in force, as a factor to the map's units.
  void SetToMap(double toMap) { toMap_ = toMap; }
  double toMap() const { return toMap_; }

  void Rapid(const SourceLine& line, const LinearMove& move) override;
  void Feed(const SourceLine& line, const LinearMove& move) override;
  void Arc(const SourceLine& line, const ArcMove& arc) override;
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override;
  void PassThrough(const SourceLine& line) override { target_.PassThrough(line); }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override;
  void Refuse(const Refusal& refusal) override { target_.Refuse(refusal); }

 private:
  SourceLine Scaled(const SourceLine& line) const;

  MoveSink& target_;
  double toMap_ = 1.0;
};

}  // namespace orvane
