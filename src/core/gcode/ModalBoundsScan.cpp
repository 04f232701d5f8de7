#include "gcode/ModalBoundsScan.h"

#include "gcode/GCodeLine.h"
#include "interp/ModalReader.h"
#include "motion/ArcChords.h"

namespace orvane {
namespace {

class ExtentSink : public MoveSink {
 public:
  ExtentSink(JobState& job, SegmentWriter& segments) : job_(job), segments_(segments) {}

  void Rapid(const SourceLine&, const LinearMove& move) override { Extend(move.to); }
  void Feed(const SourceLine&, const LinearMove& move) override {
    Extend(move.to);
    Piece(Point3{*move.from.x, *move.from.y, *move.from.z},
          Point3{*move.to.x, *move.to.y, *move.to.z});
  }
  void Arc(const SourceLine&, const ArcMove& arc) override {
    Point3 from{arc.from[0], arc.from[1], arc.from[2]};
    ForEachArcChord(arc, [&](const Point3& to) {
      Extend({to.x, to.y, to.z});
      Piece(from, to);
      from = to;
    });
  }
  void Hole(const SourceLine&, const CycleHole& hole) override {
    const Point3 top{hole.x, hole.y, hole.retractPlane};
    const Point3 bottom{hole.x, hole.y, hole.bottom};
    Extend({top.x, top.y, top.z});
    Extend({bottom.x, bottom.y, bottom.z});
    Piece(top, bottom);
  }
  void PassThrough(const SourceLine&) override {}
  void Refuse(std::int64_t lineNumber, std::string_view reason) override {
    refusal.line = lineNumber;
    refusal.reason.assign(reason);
  }

  ModalScanRefusal refusal;

 private:
  static void ExtendAxis(const std::optional<double>& value, double& min, double& max) {
    if (!value) return;
    if (*value < min) min = *value;
    if (*value > max) max = *value;
  }
  void Extend(const AxisPoint& p) {
    ExtendAxis(p.x, job_.gcodeMin.x, job_.gcodeMax.x);
    ExtendAxis(p.y, job_.gcodeMin.y, job_.gcodeMax.y);
    ExtendAxis(p.z, job_.gcodeMin.z, job_.gcodeMax.z);
  }
  void Piece(const Point3& from, const Point3& to) {
    segments_.WriteSegment(static_cast<float>(from.x), static_cast<float>(from.y),
                           static_cast<float>(from.z), static_cast<float>(to.x),
                           static_cast<float>(to.y), static_cast<float>(to.z));
  }

  JobState& job_;
  SegmentWriter& segments_;
};

// Counts the moves on lines the strict reading classes as not moving.
class GapSink : public MoveSink {
 public:
  void Rapid(const SourceLine& line, const LinearMove&) override { Move(line); }
  void Feed(const SourceLine& line, const LinearMove&) override { Move(line); }
  void Arc(const SourceLine& line, const ArcMove&) override { Move(line); }
  void Hole(const SourceLine& line, const CycleHole&) override { Move(line); }
  void PassThrough(const SourceLine&) override {}
  void Refuse(std::int64_t, std::string_view) override {}

  StrictReadingGap gap;

 private:
  void Move(const SourceLine& line) {
    // As the strict writer reads a line: upper case, block number dropped, blanks kept.
    text_.assign(line.text);
    StripLinePrefix(text_, false);
    if (ClassifyMotion(text_) != MotionKind::kOther) return;
    if (gap.moves++ == 0) gap.firstLine = line.number;
  }
  std::string text_;
};

}  // namespace

StrictReadingGap FindStrictReadingGap(TextLineReader& input) {
  GapSink sink;
  ReadModalProgram(input, sink);
  return sink.gap;
}

ModalScanRefusal ScanModalBounds(TextLineReader& input, JobState& job, SegmentWriter& segments) {
  ExtentSink sink(job, segments);
  ReadModalProgram(input, sink);
  return sink.refusal;
}

}  // namespace orvane
