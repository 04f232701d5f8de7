#include "support/ModalJudge.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "compensate/Compensator.h"
#include "gcode/ProgramReading.h"
#include "preview/ToolpathExtent.h"
#include "support/PathCheck.h"
#include "support/ProbedJob.h"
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
ProbedJob MakeSurfaceOver(const Point3& low, const Point3& high) {
  ProbedJob job(MakeStartJob(""));
  const double width = std::max(high.x - low.x, 1.0);
  const double depth = std::max(high.y - low.y, 1.0);
  job.xStart = low.x;
  job.yStart = low.y;
  job.xEnd = low.x + width;
  job.yEnd = low.y + depth;
  job.xPoints = job.yPoints = kGridPoints;
  job.surface.zMax = -1e300;
  job.surface.zMin = 1e300;
  for (int i = 0; i < kGridPoints; ++i) {
    for (int j = 0; j < kGridPoints; ++j) {
      const double x = job.xStart + width * i / (kGridPoints - 1);
      const double y = job.yStart + depth * j / (kGridPoints - 1);
      const double z = 0.5 + 0.3 * std::sin(6.0 * (x - low.x) / width) +
                       0.15 * std::cos(5.0 * (y - low.y) / depth);
      job.surface.grid.at(i, j) = {x, y, z};
      job.surface.zMax = std::max(job.surface.zMax, z);
      job.surface.zMin = std::min(job.surface.zMin, z);
    }
  }
  return job;
}

// The program at `path` as rs274 is to read it: itself, or a copy in `dir` with the edits
// made.
std::string EditedForRs274(const std::string& path, const std::vector<Rs274Edit>& edits,
                           const TempDir& dir, const std::string& name) {
  if (edits.empty()) return path;
  std::string program = ReadFileBytes(path);
  for (const Rs274Edit& edit : edits) program = edit(program);
  const std::string edited = dir.File(name);
  WriteFileBytes(edited, program);
  return edited;
}

}  // namespace

ModalVerdict JudgeModalProgram(const std::string& path, int seconds,
                               const std::vector<Rs274Edit>& forRs274) {
  JudgeOptions options;
  options.forRs274 = forRs274;
  return JudgeProgram(path, seconds, options);
}

ModalVerdict JudgeProgram(const std::string& path, int seconds, const JudgeOptions& options) {
  const Reading reading = options.reading;
  ModalVerdict verdict;
  const std::string programPath = std::filesystem::absolute(path).string();
  TempDir dir;
  std::optional<TextLineReader> input = TextLineReader::Open(programPath);
  if (!input) {
    verdict.detail = "cannot open " + programPath;
    return verdict;
  }
  JobSettings scanJob = MakeStartJob(dir.path());
  SegmentWriter segments;
  ToolpathExtent extent(segments);
  ReadProgram(*input, reading, extent);
  if (extent.refusal()) {
    verdict.refused = true;
    verdict.refusal = RefusalText(*extent.refusal());
    return verdict;
  }
  Point3 min = extent.min();
  Point3 max = extent.max();
  for (double* bound : {&min.x, &min.y, &max.x, &max.y}) {
    if (std::abs(*bound) >= kUnset) *bound = 0.0;
  }
  ProbedJob job = MakeSurfaceOver(min, max);
  job.splitRule = options.split;
  const HeightMap heights(job, job.surface);
  const std::string outputPath = dir.File("OUT.ngc");
  {
    input->Rewind();
    OutputFile output;
    output.Open(outputPath);
    segments.BeginSegmentFile(dir.File("DRAWNG.TMP"));
    const bool modal = reading == Reading::kModal;
    Compensator compensator(
        output, job, heights, segments,
        modal ? std::optional<std::string_view>("synthetic surface") : std::nullopt);
    ReadProgram(*input, reading, compensator);
    compensator.Finish();
    output.Commit();
    if (!options.outputCopy.empty()) {
      WriteFileBytes(options.outputCopy, ReadFileBytes(outputPath));
    }
    const CompensationReport& report = compensator.report();
    verdict.report = report.Summary();
    const bool copiedRapids = report.machineCoordinates.count + report.home.count > 0;

    const Rs274Result in =
        RunRs274(EditedForRs274(programPath, options.forRs274, dir, "IN_RS274.ngc"), seconds);
    const Rs274Result out =
        RunRs274(EditedForRs274(outputPath, options.forRs274, dir, "OUT_RS274.ngc"), seconds);
    verdict.inputRuns = in.finished;
    verdict.outputRuns = out.finished;
    if (!in.finished) verdict.detail = "rs274 on the input: " + in.errors;
    if (!out.finished) verdict.detail += "rs274 on the output: " + out.errors;
    const PathCheckResult check = CheckPathFollows(
        CanonicalPath(in.calls), CanonicalPath(out.calls),
        [&heights](double x, double y) { return heights.InterpolateHeight(x, y); },
        job.surface.zMax, kChordTolerance, copiedRapids);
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
