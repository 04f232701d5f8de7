// Runs the compensated writer on a program given as text, over a surface given as a
// function, in a temporary folder; returns what it wrote.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "commands/JobFiles.h"
#include "commands/RunCommand.h"
#include "preview/SegmentFile.h"
#include "support/ProbedJob.h"
#include "support/TempDir.h"
#include "surface/HeightMap.h"

namespace orvane::testing {

// A job whose probe area and G-code extent are both (0, 0) to (extent, extent), probed
// on a regular grid of `points` × `points` at the heights of `surface`; read the strict
// way and split into fixed pieces unless a test chooses otherwise.
inline ProbedJob MakeSurfaceJob(const std::function<double(double, double)>& surface,
                                double extent = 10, int points = 4) {
  ProbedJob job(MakeStartJob(""));
  job.xStart = job.yStart = 0;
  job.xEnd = job.yEnd = extent;
  job.xPoints = job.yPoints = points;
  job.reading = Reading::kStrict;
  job.splitRule = SplitRule::kFixed;
  job.surface.zMax = -1e300;
  for (int i = 0; i < points; ++i) {
    for (int j = 0; j < points; ++j) {
      const double x = extent * i / (points - 1);
      const double y = extent * j / (points - 1);
      job.surface.grid.at(i, j) = {x, y, surface(x, y)};
      job.surface.zMax = std::max(job.surface.zMax, surface(x, y));
    }
  }
  return job;
}

inline double Flat(double /*x*/, double /*y*/) { return 0.2; }

struct WriterRun {
  CompensationReport result;
  std::string output;   // the program written
  SegmentData drawing;  // DRAWNG.TMP decoded
};

// Writes `program` compensated over `job`'s surface, read the job's way.
inline WriterRun RunWriter(const std::string& program, const ProbedJob& job) {
  TempDir dir;
  WriteFileBytes(dir.File("PART.TAP"), program);
  auto input = TextLineReader::Open(dir.File("PART.TAP"));
  OutputFile output;
  output.Open(dir.File("PART_RUN.TAP"));
  SegmentWriter segments;
  segments.BeginSegmentFile(dir.File(kModifiedSegmentFile));
  HeightMap heights(job, job.surface);
  WriterRun run;
  run.result = WriteCompensatedGCode(*input, output, job, heights, segments, JobFiles(job).scan);
  segments.FinishSegmentFile(0, 0, 0, 0, 0, 0);
  output.Commit();
  run.output = ReadFileBytes(dir.File("PART_RUN.TAP"));
  LoadSegmentFile(dir.File(kModifiedSegmentFile), run.drawing);
  return run;
}

}  // namespace orvane::testing
