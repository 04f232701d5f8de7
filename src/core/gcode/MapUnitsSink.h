// Moves in the probe map's units. A program may change units part-way (G20 after G21):
// the controller then reads the following numbers in the new units, while the probe map
// stays in the units the probing program used, those of the program's first moves. This
// stage scales every move's coordinates into the map's units before the stages after the
// reading see them, and tells the writer, line by line, how to write its numbers in the
// units in force there.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "geom/LengthUnits.h"
#include "motion/MoveSink.h"

namespace orvane {

class MapUnitsSink : public MoveSink {
 public:
  explicit MapUnitsSink(MoveSink& target) : target_(target) {}

  // The units in force, as a factor to the map's units: 1, 25.4 (inches in a
  // millimetre map) or 1 / 25.4.
  void SetToMap(double toMap) { toMap_ = toMap; }
  double toMap() const { return toMap_; }
  // True once a move's coordinates overflowed in the conversion; that move was not passed
  // on, and the reading must refuse its line. Clears the flag.
  bool TakeTooLarge() { return std::exchange(tooLarge_, false); }

  void Rapid(const SourceLine& line, const LinearMove& move) override;
  void Feed(const SourceLine& line, const LinearMove& move) override;
  void Arc(const SourceLine& line, const ArcMove& arc) override;
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override;
  void PassThrough(const SourceLine& line) override { target_.PassThrough(line); }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override;
  void Refuse(const Refusal& refusal) override { target_.Refuse(refusal); }

 private:
  SourceLine Scaled(const SourceLine& line) const;
  LinearMove Scaled(const LinearMove& move) const;
  AxisPoint Scaled(const AxisPoint& point) const;
  // False, and the flag set, when a converted coordinate is not a finite number.
  bool Finite(std::initializer_list<double> values);
  bool Finite(const AxisPoint& point);

  MoveSink& target_;
  double toMap_ = 1.0;
  bool tooLarge_ = false;
};

}  // namespace orvane
