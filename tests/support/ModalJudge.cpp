#include "support/ModalJudge.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "compensate/Compensator.h"
#include "gcode/ProgramReading.h"
#include "preview/ToolpathExtent.h"
#include "support/PathCheck.h"
#include "support/Rs274.h"
#include "support/TempDir.h"
#include "surface/HeightMap.h"
#include "text/TextLineReader.h"

namespace orvane::testing {
namespace {

constexpr int kGridPoints = 12;             // along each axis
constexpr double kChordTolerance = 0.0007;  // chord error, single-precision points, 4 decimals

// A surface that rises and falls over the program's extent, everywhere above 0, so that
// a move left uncompensated cannot pass for a compensated one.
JobState MakeSurfaceOver(const Point3& low, const Point3& high) {
  JobState job = MakeStartJob("");
  const double width = std::max(high.x - low.x, 1.0);
  const double depth = std::max(high.y - low.y, 1.0);
  job.xStart = low.x;
  job.yStart = low.y;
  job.xEnd = low.x + width;
  job.yEnd = low.y + depth;
  job.xPoints = job.yPoints = kGridPoints;
  job.mapZMax = -1e300;
  job.mapZMin = 1e300;
  for (int i = 0; i < kGridPoints; ++i) {
    for (int j = 0; j < kGridPoints; ++j) {
      const double x = job.xStart + width * i / (kGridPoints - 1);
      const double y = job.yStart + depth * j / (kGridPoints - 1);
      const double z = 0.5 + 0.3 * std::sin(6.0 * (x - low.x) / width) +
                       0.15 * std::cos(5.0 * (y - low.y) / depth);
      job.grid.at(i, j) = {x, y, z};
      job.mapZMax = std::max(job.mapZMax, z);
      job.mapZMin = std::min(job.mapZMin, z);
    }
  }
  return job;
}

}  // namespace

ModalVerdict JudgeModalProgram(const std::string& path, int seconds, SplitRule split,
                               const std::string& outputCopy) {
  ModalVerdict verdict;
  const std::string programPath = std::filesystem::absolute(path).string();
  TempDir dir;
  std::optional<TextLineReader> input = TextLineReader::Open(programPath);
  if (!input) {
    verdict.detail = "cannot open " + programPath;
    return verdict;
  }
  JobState scanJob = MakeStartJob(dir.path());
  SegmentWriter segments;
  ToolpathExtent extent(segments);
  ReadProgram(*input, Reading::kModal, extent);
  if (extent.refusedLine() != 0) {
    verdict.refused = true;
    verdict.refusal = "LINE " + std::to_string(extent.refusedLine()) + ": " + extent.refusal();
    return verdict;
  }
  scanJob.gcodeMin = extent.min();
  scanJob.gcodeMax = extent.max();
  for (double* bound :
       {&scanJob.gcodeMin.x, &scanJob.gcodeMin.y, &scanJob.gcodeMax.x, &scanJob.gcodeMax.y}) {
    if (std::abs(*bound) >= kUnset) *bound = 0.0;
  }
  JobState job = MakeSurfaceOver(scanJob.gcodeMin, scanJob.gcodeMax);
  job.splitRule = split;
  const HeightMap heights(job);
  const std::string outputPath = dir.File("OUT.ngc");
  {
    input->Rewind();
    OutputFile output;
    output.Open(outputPath);
    segments.BeginSegmentFile(dir.File("DRAWNG.TMP"));
    Compensator compensator(output, job, heights, segments, "synthetic surface");
    ReadProgram(*input, Reading::kModal, compensator);
    compensator.Finish();
    output.Commit();
    if (!outputCopy.empty()) WriteFileBytes(outputCopy, ReadFileBytes(outputPath));
    const CompensationReport& report = compensator.report();
    verdict.report = report.Summary();
    const bool copiedRapids = report.machineCoordinates.count + report.home.count > 0;

    const Rs274Result in = RunRs274(programPath, seconds);
    const Rs274Result out = RunRs274(outputPath, seconds);
    verdict.inputRuns = in.finished;
    verdict.outputRuns = out.finished;
    if (!in.finished) verdict.detail = "rs274 on the input: " + in.errors;
    if (!out.finished) verdict.detail += "rs274 on the output: " + out.errors;
    const PathCheckResult check = CheckPathFollows(
        CanonicalPath(in.calls), CanonicalPath(out.calls),
        [&heights](double x, double y) { return heights.InterpolateHeight(x, y); }, job.mapZMax,
        kChordTolerance, copiedRapids);
    verdict.followed = check.passed;
    if (check.passed) {
      verdict.detail += std::to_string(check.inputMoves) + " input pieces followed by " +
                        std::to_string(check.outputMoves) + " output moves";
    } else {
      verdict.detail += check.failure;
    }
  }
  return verdict;
}

}  // namespace orvane::testing
