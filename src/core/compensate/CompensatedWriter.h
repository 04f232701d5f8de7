// The compensated writer's moves, one at a time: a feed move cut into pieces of at most
// about 0.015 (or, as the job's split rule asks, where the surface changes plane), an arc
// chord as one piece, and every Z written with the surface height under it added (the
// highest probed height for rapid moves). It sees heights and moves only: what the
// program says is for the reading to tell it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compensate/SurfaceSplit.h"
#include "geom/Point3.h"
#include "job/JobSettings.h"
#include "motion/MoveSink.h"
#include "preview/SegmentFile.h"
#include "surface/HeightMap.h"
#include "text/OutputFile.h"

namespace orvane {

// Coordinates are absolute; kUnset marks an unknown axis.
class CompensatedMoveWriter {
 public:
  CompensatedMoveWriter(OutputFile& output, const JobSettings& job, const HeightMap& heights,
                        SegmentWriter& segments);
  CompensatedMoveWriter(const CompensatedMoveWriter&) = delete;
  CompensatedMoveWriter& operator=(const CompensatedMoveWriter&) = delete;

  // Where the program's tool stands before the next move; a Z other than the last one
  // written leaves the compensated Z unknown.
  void MoveTo(const Point3& from);
  // The compensated Z at which the tool stands after a move written elsewhere.
  void SetCompensatedZ(double z);
  // How far above its programmed Z the tool stands, by the Z last written (in the probe
  // map's units); nullopt while either is unknown.
  std::optional<double> HeightAdded() const;
  // A rapid (one piece, Z raised by the highest probed height) or a feed move (cut into
  // pieces, each Z raised by the surface under its end); `words` (each with a leading
  // space) go on the first line written. A move with an axis unknown at either end is
  // written as one piece to the axes it knows.
  void WriteStraight(bool rapid, const Point3& to, std::string_view words);
  // One chord of an arc: a single feed piece (cut only by the surface rule).
  void WriteChord(const Point3& to, std::string_view words);
  // Coordinates are given in the probe map's units and coordinates, and written by
  // `frame` in those in force at the line.
  void SetOutputFrame(const OutputFrame& frame);

 private:
  // The programmed X, Y, Z where the tool stands, and the Z last written (programmed Z
  // plus the surface height).
  struct ToolPosition {
    double x = kUnset;
    double y = kUnset;
    double z = kUnset;
    double compensatedZ = kUnset;
  };

  void WriteLinearMove(bool rapid, const Point3& to, bool noSplit, std::string_view words);
  void AppendCoordinate(int axis, double value);

  OutputFile& output_;
  const double rapidOffset_;  // rapid moves clear the highest probed point
  const HeightMap& heights_;
  SegmentWriter& segments_;
  const bool surfaceRule_;  // feed moves cut where the surface changes plane
  SurfaceSplitter splitter_;
  ToolPosition position_;
  std::string out_;  // the output line being built
  OutputFrame frame_;
};

}  // namespace orvane
