// Browse's view of a program: the extent of every point the tool reaches (rapids, feeds,
// arc chords, drilling holes), and the feed pieces for the preview, from the moves a
// reading reports.
#pragma once

#include <cstdint>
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
  void Refuse(std::int64_t lineNumber, std::string_view reason) override;

  // Lowest and highest coordinate reached on each axis; an axis no move gave stays at
  // kUnset (min) and -kUnset (max).
  const Point3& min() const { return min_; }
  const Point3& max() const { return max_; }
  // The refusal, when the reading refused the program; the extent then covers the lines
  // before it.
  std::int64_t refusedLine() const { return refusedLine_; }
  const std::string& refusal() const { return refusal_; }

 private:
  void Extend(const AxisPoint& p);
  void Extend(const Point3& p);
  void Piece(const Point3& from, const Point3& to);

  SegmentWriter& segments_;
  Point3 min_{kUnset, kUnset, kUnset};
  Point3 max_{-kUnset, -kUnset, -kUnset};
  std::int64_t refusedLine_ = 0;
  std::string refusal_;
};

}  // namespace orvane
