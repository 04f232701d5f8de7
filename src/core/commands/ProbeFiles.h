// The files a live probing run keeps in the program folder as it goes: its console
// (probe-log.txt, written as a sender's console is saved, so that the grbl log import
// reads it) and the points it measured (probe-points.csv, "X,Y,Z" lines in the walk's
// order as scan.csv holds them), each line flushed as it comes so that a run stopped by
// any means keeps what it measured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"
#include "machine/Transcript.h"
#include "probing/ProbeWalk.h"
#include "text/LineLog.h"

namespace orvane {

class TranscriptFile : public Transcript {
 public:
  explicit TranscriptFile(LineLog& log) : log_(log) {}
  void Sent(std::string_view line) override { log_.WriteLine(line); }
  void Received(std::string_view line) override { log_.WriteLine(line); }
  // "(Orvane: ...)", a comment to whoever reads the console.
  void Note(std::string_view note) override;

 private:
  LineLog& log_;
};

// The points of a stopped run in `path`, checked against the job's walk (each within
// half a grid spacing of its grid point, no more of them than the grid has); a last line
// without its line end, cut off as the run stopped, is left out. nullopt, with the
// reason, when the file cannot be read or does not fit the job.
std::optional<std::vector<Point3>> ReadStoppedRunPoints(const std::string& path,
                                                        const ProbeWalk& walk, std::string& error);

// "X,Y,Z" as scan.csv holds a point.
std::string PointLine(const Point3& point);

}  // namespace orvane
