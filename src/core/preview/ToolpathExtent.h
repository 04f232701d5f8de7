// Browse's view of a program: the extent of every point the tool reaches (rapids, feeds,
// arc chords, drilling holes), the extent of its cuts alone, the height of its first cut,
// and the feed pieces for the preview, from the moves a reading reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geom/Point3.h"
#include "motion/MoveSink.h"
#include "preview/SegmentFile.h"

namespace orvane {

class ToolpathExtent : public MoveSink {
 public:
  explicit ToolpathExtent(SegmentWriter& segments) : segments_(segments) {}

  void Rapid(const SourceLine& line, const LinearMove& move) override;
  void Feed(const SourceLine& line, const LinearMove& move) override;
  void Arc(const SourceLine& line, const ArcMove& arc) override;
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override;
  void PassThrough(const SourceLine& line) override;
  void CopiedMove(const SourceLine& line, const LinearMove& move) override;
  void Refuse(const Refusal& refusal) override;

  // Lowest and highest coordinate reached on each axis; an axis no move gave stays at
  // kUnset (min) and -kUnset (max).
  const Point3& min() const { return min_; }
  const Point3& max() const { return max_; }
  // The reach of the cuts alone: feed moves, arc chords and the feed parts of drilling
  // cycles, from where each starts. These follow the probed surface (and take the edge's
  // height beyond the probe area); rapids and copied moves do not. An axis no cut gave
  // stays as in min() and max().
  const Point3& cutMin() const { return cutMin_; }
  const Point3& cutMax() const { return cutMax_; }
  // The height at which the program starts cutting: the lowest Z of the first feed move
  // or arc that travels in X or Y (a plunge along Z alone leads down to it). A program
  // zeroed on the work's top starts at or just below 0, one zeroed on the spoilboard at
  // the work's thickness. nullopt when no such move has a known Z.
  std::optional<double> firstCutZ() const { return firstCutZ_; }
  // The refusal, when the reading refused the program; the extent then covers the lines
  // before it.
  const std::optional<Refusal>& refusal() const { return refusal_; }

 private:
  void Extend(const AxisPoint& p);
  void Extend(const Point3& p);
  void Piece(const Point3& from, const Point3& to);
  void ExtendCut(const AxisPoint& p);
  void SeeCutAcross(const AxisPoint& from, const AxisPoint& to);

  SegmentWriter& segments_;
  Point3 min_{kUnset, kUnset, kUnset};
  Point3 max_{-kUnset, -kUnset, -kUnset};
  Point3 cutMin_{kUnset, kUnset, kUnset};
  Point3 cutMax_{-kUnset, -kUnset, -kUnset};
  std::optional<double> firstCutZ_;
  std::optional<Refusal> refusal_;
};

}  // namespace orvane
